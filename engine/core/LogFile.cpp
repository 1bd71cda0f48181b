#include "engine/core/LogFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

CLogFile::CLogFile(const char* path) : m_pStream(path ? fopen(path, "w") : nullptr) {}

CLogFile::~CLogFile() {
    if (m_pStream)
        fclose(m_pStream);
}

void CLogFile::Write(const char* text) {
    if (!m_pStream || !text)
        return;
    fputs(text, m_pStream);
    fflush(m_pStream);
    if (*text)
        m_bAtLineStart = text[strlen(text) - 1] == '\n';
}

void CLogFile::Printf(const char* format, ...) {
    if (!m_pStream || !format)
        return;
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    va_copy(measure, arguments);
    const int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        vsnprintf(text.data(), text.size(), format, arguments);
        Write(text.data());
    }
    va_end(arguments);
}
