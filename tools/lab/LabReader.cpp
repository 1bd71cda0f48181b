/*
 * Reads a lab container back into the lab text's form, refusing whatever the text would not hold.
 * Each record is first checked by the game's body reader and its stored level text expanded. It is
 * then applied into the lab world, whose level node is handed back afterwards. Name, description,
 * time and gravity come from the record and from the values the reader fills. Links come from the
 * partners the reader set on the elements' connection points. The first failure stops the read
 * with a message naming the experiment.
 */
#include "tools/lab/LabReader.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "game/files/ExperimentBody.h"
#include "game/files/WorldContentRecord.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DObject.h"
#include "game/scene/LevelRecord.h"
#include "tools/ToolQuitRequests.h"
#include "tools/lab/LabPoints.h"
#include "tools/lab/LabWorld.h"

namespace {

// Up to its first zero or its size.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    // A field filled to its size with no zero yields all N characters; strnlen keeps the read
    // inside the array.
    return std::string(field, strnlen(field, N));
}

// Line breaks of any kind as CR LF, the one a lab text's lines are joined by.
std::string CrLfLines(const std::string& text) {
    // A CR that starts a CR LF pair is dropped, and the LF then writes the pair once; lone CRs and
    // LFs each become CR LF, so "a\rb\nc\r\nd" gives "a\r\nb\r\nc\r\nd".
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\r' || text[i] == '\n')
            out += "\r\n";
        else
            out += text[i];
    }
    return out;
}

bool EndsLinesInCrLfOnly(const std::string& text) {
    // True only when each CR is followed by LF and each LF follows a CR: "a\r\n" passes, "a\n" and
    // "a\r" fail, and an empty text passes.
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pairStart = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        const bool pairEnd = text[i] == '\n' && i > 0 && text[i - 1] == '\r';
        if ((text[i] == '\r' && !pairStart) || (text[i] == '\n' && !pairEnd))
            return false;
    }
    return true;
}

// The body's level text as stored, up to its zero.
bool StoredLevelText(const CWorldContentRecord* record, std::string* text) {
    CExperimentBody body;
    // The record's wide flag selects how the body is read; ExpandScript allocates the buffer that
    // free releases whatever its size. A size of 0 or less counts as a failure even though nothing
    // is assigned.
    if (!body.Read(record->GetData(), record->GetSize(), record->m_bWide != 0))
        return false;
    uint8_t* expanded = nullptr;
    const int size = body.ExpandScript(&expanded);
    if (size > 0)
        text->assign(reinterpret_cast<const char*>(expanded), strnlen(reinterpret_cast<const char*>(expanded),
                                                                      static_cast<size_t>(size)));
    free(expanded);
    return size > 0;
}

// Every pair of partners among the elements once, from the end the game walks first.
bool CollectLinks(const M3DOMObject* elements, std::vector<CLabLink>* links, std::string* error) {
    // order maps each point to its place in the walk over all elements, so a partner's place can
    // be compared with the point's own.
    std::map<const ConnectionPoint*, size_t> order;
    std::vector<std::pair<uint32_t, ConnectionPoint*>> points;
    uint32_t index = 0;
    for (CPointerList::Node* node = elements->m_pList->m_pHead; node; node = node->m_pNext, ++index) {
        for (ConnectionPoint* point : ElementPoints(static_cast<const M3DOMObject*>(node->m_data))) {
            order[point] = points.size();
            points.emplace_back(index, point);
        }
    }
    for (const auto& [elementIndex, point] : points) {
        const ConnectionPoint* partner = point->m_pPartner;
        if (!partner)
            continue;
        const auto found = order.find(partner);
        if (found == order.end()) {
            *error = std::string("the point ") + point->m_szName + " of element " + std::to_string(elementIndex) +
                     " is linked to a point outside the level's elements";
            return false;
        }
        // A partner met earlier in the walk already wrote this pair when it was visited, so each
        // pair comes out once.
        if (found->second < order[point])
            continue;
        const uint32_t partnerIndex = points[found->second].first;
        CLabLink link;
        // The element index counts the children of the elements node in list order, the same order
        // the walk above uses.
        link.ends[0] = PointRefOf(elements->GetChild(static_cast<int>(elementIndex)), elementIndex, point);
        link.ends[1] = PointRefOf(elements->GetChild(static_cast<int>(partnerIndex)), partnerIndex, partner);
        links->push_back(link);
    }
    return true;
}

bool HasEndBlank(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Only spaces and tabs count, and an empty text has no blank ends.
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

// A one-line text of the lab text's statements: false with why it would not come back as it is.
bool FitsStatement(const char* what, const std::string& text, size_t limit, bool required, std::string* error) {
    // The checks run in this order, so an empty required text is reported as empty; an empty
    // optional one (a title) passes. End blanks and line breaks fail because the parser drops
    // leading blanks, trims trailing ones and reads statements one line at a time.
    if (text.empty() && required)
        *error = std::string("its ") + what + " is empty, which a lab text does not hold";
    else if (text.size() > limit)
        *error = std::string("its ") + what + " has " + std::to_string(text.size()) + " characters; a lab text holds " +
                 "at most " + std::to_string(limit);
    else if (HasEndBlank(text))
        *error = std::string("its ") + what + " begins or ends with a blank, which a lab text does not keep";
    else if (text.find_first_of("\r\n") != std::string::npos)
        *error = std::string("its ") + what + " holds a line break, which a lab text does not keep";
    else
        return true;
    return false;
}

// What the text says of an experiment within what the lab tool reads back.
bool FitsText(const CLabExperiment& experiment, std::string* error) {
    // The description is held to its length only, since it is written as "|" lines that keep
    // breaks and blanks. The time is held to INT32_MAX, the largest the parser's "time" statement
    // takes.
    if (!FitsStatement("name", experiment.name, kLabNameLength, true, error))
        return false;
    if (experiment.description.size() > static_cast<size_t>(kLabDescriptionLength)) {
        *error = "its description holds " + std::to_string(experiment.description.size()) +
                 " characters; a lab text holds at most " + std::to_string(kLabDescriptionLength);
        return false;
    }
    if (experiment.time > static_cast<uint32_t>(INT32_MAX)) {
        *error = "its time " + std::to_string(experiment.time) + " is more than a lab text holds (0 to " +
                 std::to_string(INT32_MAX) + ")";
        return false;
    }
    return true;
}

bool ReadExperiment(CLabWorld* world, const CWorldContentRecord* record, CLabExperiment* experiment,
                    std::string* error) {
    // A record type other than 0 counts as passed.
    experiment->name = record->m_szName;
    experiment->passed = record->m_nType != 0;
    CLevelRecordReader reader;
    if (!reader.Check(record) || !StoredLevelText(record, &experiment->level)) {
        *error = "its body does not read: a field runs past the data, or the level text does not expand";
        return false;
    }
    CLevelNodes nodes;
    nodes.m_pLevelMO = world->Level();
    CLevelValues values;
    // The reader starts from the world's current level node; a result of 0 means no level was
    // read.
    const int read = reader.Apply(world->World(), &nodes, &values);
    // Not the game's end: a stray token of the level text posted it.
    int quitCode = 0;
    TakeQuitRequests(&quitCode);
    if (!read) {
        *error = "its level text holds no level with level_elements and level_bar";
        return false;
    }
    // The world takes the reader's level node back before the checks below, so it is kept even
    // when they refuse the experiment.
    world->SetLevel(nodes.m_pLevelMO);
    if (!EndsLinesInCrLfOnly(experiment->level)) {
        *error = "its level text has line ends other than CR LF, which a lab text does not hold";
        return false;
    }
    // The description is made CR LF throughout, the form the parser joins "|" lines into.
    experiment->description = CrLfLines(values.m_strDescription.GetText());
    experiment->time = values.m_nTime;
    experiment->gravity = values.m_nGravity;
    return FitsText(*experiment, error) && CollectLinks(nodes.m_pElements, &experiment->links, error);
}

}  // namespace

bool ReadLabRecords(CLabWorld* world, const CWorldContent& lab, const CLabHeader& header, CLabSource* source,
                    std::string* error) {
    *source = CLabSource();
    // Header fields are cut at their first zero. The creator must be non-empty while the title may
    // be empty, matching what FormatLabText writes and the parser requires.
    source->creator = FieldText(header.szCreator);
    source->title = FieldText(lab.m_szTitle);
    if (!FitsStatement("creator", source->creator, kLabCreatorLength, true, error) ||
        !FitsStatement("title", source->title, kLabTitleLength, false, error)) {
        *error = "the lab: " + *error;
        return false;
    }
    // Records are read in container order into the one world, and the first failure ends the read
    // with what was read so far left in source.
    for (const CWorldContentRecord* record : lab.GetRecords()) {
        CLabExperiment experiment;
        if (!ReadExperiment(world, record, &experiment, error)) {
            *error = "experiment \"" + std::string(record->m_szName) + "\": " + *error;
            return false;
        }
        source->experiments.push_back(experiment);
    }
    return true;
}
