/*
 * Prepares each experiment test on a started controller: the lab and its header emptied, the
 * game's scene shown and released, the start screen's lamp removed, and the editor's lab named
 * sandbox with its folder made. SetUp runs its steps in order and stops at the first fatal
 * failure, since the controller starts on the root files the fixture wrote. Experiments are built
 * as lab texts, turned into records by the lab tool and loaded into the level. The free helpers
 * then read the level's scene tree back: points and children by name, bar entries and a record's
 * expanded script.
 */
#include "tests/game/flow/ExperimentFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/files/ExperimentBody.h"
#include "game/files/WorldContent.h"
#include "game/files/WorldContentRecord.h"
#include "game/flow/RODAGame.h"
#include "game/flow/StartScreenLamp.h"
#include "game/flow/RODALevel.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DObject.h"
#include "game/ui/MessageListView.h"
#include "tests/support/LabFiles.h"
#include "tests/support/TestElements.h"

void ExperimentTest::SetUp() {
    GameFlowTest::SetUp();
    // An ASSERT in a called function ends only that function, so SetUp checks for a fatal failure
    // after each step and stops there.
    if (HasFatalFailure())
        return;
    WriteRootFiles();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(StartWithController());
    // The start screen read the career's lab; each test builds its own in an empty one.
    Controller().m_pLab->Clear();
    // The whole header is zeroed, so nothing of the career lab's header is left behind the
    // terminator.
    memset(Controller().m_szLabHeader, 0, sizeof Controller().m_szLabHeader);
    // Shown as when an experiment is played, so that the scene's placement reaches the level.
    M3DOMObject* scene = Controller().m_pMOGame;
    ASSERT_NE(scene, nullptr);
    scene->SetVisible(1);
    scene->m_bHold = 0;
    // Entering a game takes the start screen's lamp and its body away.
    if (Controller().m_pStartScreenLamp)
        Controller().m_pStartScreenLamp->Remove();
    // snprintf cuts a longer name to fit the buffer and always ends it with a null.
    snprintf(m_game->m_szLabNameEditor, sizeof m_game->m_szLabNameEditor, "%s", "sandbox");
    std::filesystem::create_directories(m_root.File(kGameLabFolder));
}

RODALevel& ExperimentTest::Level() const {
    // Not checked: this is valid only once SetUp has started the controller and it holds a level.
    return *Controller().m_pLevel;
}

CWorldContentRecord* ExperimentTest::AddExperiment(const ExperimentText& experiment) {
    CWorldContent* lab = Controller().m_pLab;
    const int before = lab->GetCount();
    std::string error;
    EXPECT_TRUE(AddExperimentRecords(ExperimentLabText(experiment), lab, &error)) << error;
    // An appended record lands at the old count: with 3 records before and 4 after, record 3 is
    // returned. A text that adds no record, or more than one, gives nullptr.
    return lab->GetCount() == before + 1 ? lab->GetRecord(before) : nullptr;
}

void ExperimentTest::Load(const ExperimentText& experiment) {
    CWorldContentRecord* record = AddExperiment(experiment);
    ASSERT_NE(record, nullptr);
    // LoadCurrent gives 0 for a refused record, and the ASSERT then ends the test.
    ASSERT_NE(Level().LoadCurrent(record), 0u);
}

std::vector<std::string> ExperimentTest::Messages() const {
    std::vector<std::string> texts;
    const CMessageList* list = Controller().m_pMessageList;
    // Without a message list the result is empty; otherwise the list is walked from its head.
    for (const CPointerList::Node* node = list ? list->m_Messages.m_pHead : nullptr; node; node = node->m_pNext)
        texts.emplace_back(static_cast<const CMessage*>(node->m_data)->m_sText.GetText());
    return texts;
}

const char* const kDrawnTags[kLinkedLinks] = {test_elements::kPostBeltTag, test_elements::kPostCableTag,
                                              test_elements::kPostRopeTag};

ExperimentText LinkedExperiment(bool unlockSecondPost) {
    using namespace test_elements;
    ExperimentText experiment;
    experiment.name = "Linked";
    // The order follows LinkedElement, so CONNECTED_TO 3 names element 3, the goal zone (kZone),
    // as the ball's target.
    experiment.elements = ElementText(kPost, {"POSREL -2, 0, 0"}) +
                          ElementText(kPost, {"POSREL -1, 0, 0", unlockSecondPost ? "UNLOCKED 1" : "UNLOCKED 0"}) +
                          ElementText(kBall, {"POSREL 1, 1, 0", "CONNECTED_TO 3"}) +
                          ElementText(kGoalZone, {"POSREL 2, -1, 0"}) + ElementText(kPipe, {"POSREL -0.5, -1, 0"}) +
                          ElementText(kPipe, {"POSREL 0.5, -1, 0"}) + ElementText(kPlank, {"POSREL 0, 2, 0"});
    experiment.bar = ElementText(kBall, {"COUNT 2"});
    experiment.time = 77;
    experiment.gravity = "moon";
    experiment.description = {"Bring the ball", "to the zone."};
    // Each link joins element 0's point to element 1's point of the same tag, which are the two
    // posts; the belt's link reads "0 <tag> 1 <tag>".
    for (const char* tag : kDrawnTags)
        experiment.links.push_back(std::string("0 ") + tag + " 1 " + tag);
    return experiment;
}

ConnectionPoint* PointOf(const M3DOMObject* element, const char* tag) {
    const C3DObject* o = element ? element->GetO(0) : nullptr;
    // A null element, or one without object 0, skips the loop and gives nullptr; otherwise the
    // first point whose name equals tag is returned.
    for (int i = 0; o && i < o->m_nPoints; ++i) {
        if (std::string(o->m_pPoints[i].m_szName) == tag)
            return &o->m_pPoints[i];
    }
    return nullptr;
}

M3DOMObject* AddPlugNode(M3DOMObject* element, float number) {
    M3DOMObject* plug = element->m_pTree->CreateMO("tmo_power_plug");
    plug->m_fValF = number;
    M3DOMTree::Reparent(element, plug);
    return plug;
}

int CountChildrenNamed(const M3DOMObject* mo, const char* name) {
    int count = 0;
    for (const CPointerList::Node* node = mo->m_pList->m_pHead; node; node = node->m_pNext)
        count += std::string(static_cast<const M3DOMObject*>(node->m_data)->m_szName) == name ? 1 : 0;
    return count;
}

std::string ScriptOf(const CWorldContentRecord* record) {
    // "<no body>" and "<no script>" differ, so comparing two records' scripts tells an unreadable
    // body apart from an empty script.
    CExperimentBody body;
    if (!record || !body.Read(record->GetData(), record->GetSize(), record->m_bWide != 0))
        return "<no body>";
    uint8_t* expanded = nullptr;
    const int size = body.ExpandScript(&expanded);
    // The script is taken by its returned length, not up to a terminator.
    std::string text = size > 0 ? std::string(reinterpret_cast<const char*>(expanded), static_cast<size_t>(size))
                                : std::string("<no script>");
    // Freed on both paths; free of a null pointer does nothing.
    free(expanded);
    return text;
}

M3DOMObject* ElementAt(const RODALevel& level, int index) {
    return level.m_pElements ? level.m_pElements->GetChild(index) : nullptr;
}

std::string ElementText(const char* name, const std::vector<std::string>& lines) {
    // For example, ElementText("x", {"COUNT 2"}) gives "\t\tx\n\t\t{\n\t\t\tCOUNT 2\n\t\t}\n".
    std::string text = std::string("\t\t") + name + "\n\t\t{\n";
    for (const std::string& line : lines)
        text += "\t\t\t" + line + "\n";
    return text + "\t\t}\n";
}

std::string FuzeText(const std::vector<CVector3>& points, const std::vector<std::string>& lines) {
    std::vector<std::string> all = lines;
    for (const CVector3& p : points) {
        char position[96];
        // %g keeps numbers short: the point (1, 0.5, 0) gives "\tPOS 1, 0.5, 0". The leading tab
        // sets the position one level deeper than the braces around it.
        snprintf(position, sizeof position, "\tPOS %g, %g, %g", static_cast<double>(p.x), static_cast<double>(p.y),
                 static_cast<double>(p.z));
        // The given lines come first, then four lines for each point: the point's node name, its
        // opening brace, its position and its closing brace.
        all.insert(all.end(), {test_elements::kFuzePoint, "{", position, "}"});
    }
    return ElementText(test_elements::kFuze, all);
}

std::vector<std::pair<std::string, int>> EntriesOf(const M3DOMObject* bar) {
    std::vector<std::pair<std::string, int>> entries;
    for (const CPointerList::Node* node = bar->m_pList->m_pHead; node; node = node->m_pNext) {
        const auto* entry = static_cast<const M3DOMObject*>(node->m_data);
        // Only the bar's direct children are read, each with its name and m_nCount.
        entries.emplace_back(entry->m_szName, entry->m_nCount);
    }
    return entries;
}
