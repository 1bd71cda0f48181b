// The physics benchmark's settled heaps live until the program ends; its main releases them.
#pragma once

// Drops the settled heaps, before the program's static objects go.
void ReleaseSettledHeaps();
