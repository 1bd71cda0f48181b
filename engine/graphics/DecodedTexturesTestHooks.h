// Test switch of the TGA reader: while set, the pixels of every texture file read are kept,
// and a later load of the very same bytes takes them instead of decoding the file again; the
// texture is still made and uploaded as any other. Test programs start a game in nearly every
// test, and each start decodes every texture of its graphics scripts: under the sanitizers a
// tenth of a controller test's time. Clearing it lets the kept pixels go.
#pragma once

void KeepDecodedTexturesBetweenLoads(bool keep);
