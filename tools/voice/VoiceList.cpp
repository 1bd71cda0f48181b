/*
 * Parses the text list of the professor's clips into a CVoiceList and checks it against the game's
 * folders. ParseVoiceList clears the outputs and hands the text to a CParser. Its Run has
 * ReadRecipeLines split the text into lines of words and calls Statement for each line. Statement
 * sends the four setting words to Voice or Whole and any other first word to Clip, which appends
 * to the list's clips. After the last line Run requires a voice, and then NoGaps checks each
 * counted folder; the first failure stops parsing and leaves its line and message in the caller's
 * outputs.
 */
#include "tools/voice/VoiceList.h"

#include <cstdint>
#include <map>
#include <utility>

#include "tools/ToolWords.h"
#include "tools/sound/SoundRecipeWords.h"

namespace {

using Words = std::vector<std::string>;

// Only bytes from space to tilde pass. A byte of 0x80 or above fails either way: as a negative
// signed char it is below space, and as an unsigned one it is above tilde.
bool PrintableText(const std::string& text) {
    for (const char c : text) {
        if (c < ' ' || c > '~')
            return false;
    }
    return true;
}

// eSpeak NG's names of languages and variants: letters, digits, "-" and "_".
bool VoiceName(const std::string& name) {
    // An empty name is refused, which also catches "voice" with no argument, "en+" and "+grandpa".
    return !name.empty() &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
               std::string::npos;
}

class CParser {
public:
    // line and error are the caller's outputs and FailAt writes them; list fills as statements are
    // read.
    CParser(CVoiceList* list, int* line, std::string* error) : m_pList(list), m_pLine(line), m_pError(error) {}

    bool Run(const std::string& text) {
        // ReadRecipeLines moves m_nLine forward and stops at the first false from Statement. Fail
        // stores the message again with m_nLine, so errors that ReadRecipeLines reports itself
        // also get a line.
        if (!ReadRecipeLines(text, &m_nLine, m_pError, [this](const Words& words) { return Statement(words); }))
            return Fail(*m_pError);
        // m_nLine is wherever reading ended, so a missing voice is reported at that line.
        if (m_pList->settings.voice.empty())
            return Fail("no voice: the list begins with \"voice <language>[+<variant>]\"");
        return NoGaps();
    }

private:
    bool Fail(const std::string& message) { return FailAt(m_nLine, message); }
    // NoGaps passes an explicit line because it runs after all lines are read and blames a clip's
    // own line.
    bool FailAt(int line, const std::string& message) {
        *m_pLine = line;
        *m_pError = message;
        return false;
    }

    bool Statement(const Words& words) {
        const std::string& word = words[0];
        if (word != "voice" && word != "rate" && word != "pitch" && word != "range")
            return Clip(words);
        if (!m_pList->clips.empty())
            return Fail("\"" + word + "\" belongs before the first clip");
        const auto first = m_settingLines.find(word);
        if (first != m_settingLines.end())
            return Fail("\"" + word + "\" is given twice (first on line " + std::to_string(first->second) + ")");
        m_settingLines[word] = m_nLine;
        CVoiceSettings& settings = m_pList->settings;
        if (word == "voice")
            return Voice(words);
        if (word == "rate")
            return Whole(words, 80, 450, "words a minute", &settings.rate);
        // pitch and range share the bounds 0 to 100; only the wording and the target field differ.
        return Whole(words, 0, 100, word == "pitch" ? "the base pitch" : "the pitch's range",
                     word == "pitch" ? &settings.pitch : &settings.range);
    }

    bool Voice(const Words& words) {
        // Any word count but two leaves voice empty, which VoiceName refuses. Without '+', plus is
        // npos and substr takes the whole word. For "en+grandpa", "en" and "grandpa" are checked
        // and the whole word is stored.
        const std::string& voice = words.size() == 2 ? words[1] : std::string();
        const size_t plus = voice.find('+');
        if (!VoiceName(voice.substr(0, plus)) || (plus != std::string::npos && !VoiceName(voice.substr(plus + 1))))
            return Fail("\"voice\" takes eSpeak NG's language and an optional variant, as en+grandpa");
        m_pList->settings.voice = voice;
        // Kept so later messages about the voice can point back to this line.
        m_pList->settings.voiceLine = m_nLine;
        return true;
    }

    bool Whole(const Words& words, int low, int high, const char* what, int* value) {
        uint64_t number = 0;
        // The upper bound goes to ReadWholeNumber and the lower one is checked here, so "rate 60"
        // is read but fails against 80.
        if (words.size() != 2 || !ReadWholeNumber(words[1], static_cast<uint64_t>(high), &number) ||
            number < static_cast<uint64_t>(low))
            return Fail("\"" + words[0] + "\" takes " + what + ", a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high));
        *value = static_cast<int>(number);
        return true;
    }

    bool Clip(const Words& words) {
        const CVoiceFolder* folder = FindVoiceFolder(words[0]);
        if (!folder)
            return Fail("unknown clip folder or statement \"" + words[0] + "\": the game plays clips from " +
                        VoiceFolderNames());
        CVoiceClip clip;
        clip.folder = folder;
        clip.line = m_nLine;
        // The words must be exactly folder, number and quoted text; ReadQuoted fills clip.text.
        if (words.size() != 3 || !ReadQuoted(words[2], &clip.text))
            return Fail("a clip is its folder, its two-digit number and its text in double quotes");
        const std::string& digits = words[1];
        if (digits.size() != 2 || digits.find_first_not_of("0123456789") != std::string::npos)
            return Fail("\"" + digits + "\" is no clip number: two digits, 00 to 99, as the clip's file is named");
        // "07" gives 0 * 10 + 7 = 7.
        clip.number = (digits[0] - '0') * 10 + (digits[1] - '0');
        // reach 0 puts no upper limit here. With reach 10, "12" fails with "00 to 09".
        if (folder->reach > 0 && clip.number >= folder->reach)
            return Fail("the game plays clips 00 to " + VoiceClipNumber(folder->reach - 1) + " of " + folder->name +
                        ": " + digits + " would never be heard");
        // Searches only the clips read so far, so the message names the earlier line.
        if (const CVoiceClip* first = FindVoiceClip(*m_pList, *folder, clip.number))
            return Fail(std::string(folder->name) + " " + digits + " is given twice (first on line " +
                        std::to_string(first->line) + ")");
        // A text made only of spaces counts as empty.
        if (clip.text.find_first_not_of(' ') == std::string::npos)
            return Fail("the text is empty");
        if (!PrintableText(clip.text))
            return Fail("the text holds a character that is not printable ASCII");
        m_pList->clips.push_back(std::move(clip));
        return true;
    }

    // The game picks among a counted folder's clips by their count, so a gap leaves a number
    // it picks without a clip.
    bool NoGaps() {
        // Each folder with reach 0 must hold exactly the numbers 0 to count - 1. Numbers within a
        // folder are distinct, so a missing number below count means some clip has a number above
        // it. That makes after non-null, and the smallest such clip is blamed. For example, clips
        // 00, 01 and 03 give count 3 and a missing 02, reported at the line of 03.
        for (const CVoiceFolder& folder : VoiceFolders()) {
            if (folder.reach > 0)
                continue;
            int count = 0;
            for (const CVoiceClip& clip : m_pList->clips)
                count += clip.folder == &folder;
            for (int number = 0; number < count; ++number) {
                if (FindVoiceClip(*m_pList, folder, number))
                    continue;
                const CVoiceClip* after = nullptr;
                for (const CVoiceClip& clip : m_pList->clips) {
                    if (clip.folder == &folder && clip.number > number && (!after || clip.number < after->number))
                        after = &clip;
                }
                return FailAt(after->line, std::string(folder.name) + " has no clip " + VoiceClipNumber(number) +
                                               ": the game picks among its " + std::to_string(count) +
                                               " clips by their count, so they are numbered from 00 on without a gap");
            }
        }
        return true;
    }

    CVoiceList* m_pList;
    int* m_pLine;
    std::string* m_pError;
    int m_nLine = 0;
    std::map<std::string, int> m_settingLines;
};

}  // namespace

bool ParseVoiceList(const std::string& text, CVoiceList* list, int* line, std::string* error) {
    *list = CVoiceList();
    *line = 0;
    error->clear();
    return CParser(list, line, error).Run(text);
}

const CVoiceClip* FindVoiceClip(const CVoiceList& list, const CVoiceFolder& folder, int number) {
    for (const CVoiceClip& clip : list.clips) {
        if (clip.folder == &folder && clip.number == number)
            return &clip;
    }
    return nullptr;
}
