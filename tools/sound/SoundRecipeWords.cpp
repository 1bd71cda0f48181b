/*
 * Word-level reading for sound recipes. SplitRecipeLine cuts a line into words, and
 * ReadRecipeLines numbers the lines and passes each one that has words to a callback. The Read
 * helpers turn a word into a plain number, a quoted text or a note's frequency, and leave the
 * value untouched when the word does not fit.
 */
#include "tools/sound/SoundRecipeWords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

bool SplitRecipeLine(const std::string& line, std::vector<std::string>* words) {
    words->clear();
    std::string word;
    bool bQuoted = false;
    for (const char c : line) {
        // "#" starts a comment where a word would start; inside a word it is part of it, as
        // in the sharp note C#5.
        if (!bQuoted && (c == ' ' || c == '\t' || c == '\r' || (c == '#' && word.empty()))) {
            if (!word.empty())
                words->push_back(word);
            word.clear();
            if (c == '#')
                return true;
            continue;
        }
        // Quote marks stay in the word so ReadQuoted can check them, and blanks between quotes
        // belong to the word: "my file.wav" is one word.
        if (c == '"')
            bQuoted = !bQuoted;
        word += c;
    }
    if (!word.empty())
        words->push_back(word);
    // A quote still open at the end of the line refuses the line.
    return !bQuoted;
}

bool ReadRecipeLines(const std::string& text, int* line, std::string* error,
                     const std::function<bool(const std::vector<std::string>&)>& statement) {
    std::istringstream lines(text);
    std::string content;
    std::vector<std::string> words;
    while (std::getline(lines, content)) {
        // Every line counts, including blank and comment lines, so *line is the line's number in
        // the text when the caller starts it at 0.
        ++*line;
        if (!SplitRecipeLine(content, &words)) {
            *error = "a quote is not closed";
            return false;
        }
        if (!words.empty() && !statement(words))
            return false;
    }
    return true;
}

bool ReadPlainDecimal(const std::string& word, double* value) {
    // digits counts the characters other than the dot, so '.5' reads and '.' does not; with no
    // sign or exponent allowed, '-1' and '1e3' are refused.
    const size_t digits = word.size() - static_cast<size_t>(word.find('.') != std::string::npos);
    if (digits == 0 || word.size() > 12 || word.find_first_not_of("0123456789.") != std::string::npos ||
        word.find('.') != word.rfind('.'))
        return false;
    *value = strtod(word.c_str(), nullptr);
    return true;
}

bool ReadQuoted(const std::string& word, std::string* text) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"' || word.find('"', 1) != word.size() - 1)
        return false;
    *text = word.substr(1, word.size() - 2);
    return true;
}

bool ReadNoteName(const std::string& word, double* hertz) {
    // Semitones of the natural notes above A in their octave (which starts at C).
    static const int kFromA[] = {0, 2, -9, -7, -5, -4, -2};  // A B C D E F G
    if (word.size() < 2 || word.size() > 3 || word[0] < 'A' || word[0] > 'G')
        return false;
    int semitones = kFromA[word[0] - 'A'];
    if (word.size() == 3) {
        if (word[1] != '#' && word[1] != 'b')
            return false;
        semitones += word[1] == '#' ? 1 : -1;
    }
    const char octave = word.back();
    if (octave < '0' || octave > '8')
        return false;
    // C#5 gives -9 + 1 + 12 = 4 semitones, so 440 × 2^(4/12) ≈ 554.37 hertz; Bb3 gives 2 - 1 - 12
    // = -11 semitones, about 233.08 hertz.
    semitones += 12 * (octave - '4');
    *hertz = 440.0 * std::pow(2.0, semitones / 12.0);
    return true;
}

std::string ShortNumber(double value) {
    char text[32];
    // %g keeps the limits short in messages: 10000 prints as 10000 and 0.001 as 0.001.
    snprintf(text, sizeof text, "%g", value);
    return text;
}
