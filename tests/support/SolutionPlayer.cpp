/*
 * Plays an experiment's written solution through the game as a player would, with pointer moves,
 * clicks and keys sent through the game driver, and checks what the level holds after each step.
 * SolutionFilesIn finds the solution files, and WriteCareerLab rewrites the lab so that the
 * start-level dialog lists the experiment. OpenExperiment opens the experiment from the start
 * screen, and Perform plays its steps in order. StartAndRun starts the machine and steps frames
 * until the level is completed or the time is used up. Elements are found by what the pick ray
 * hits, and each failure is returned as text.
 */
#include "tests/support/SolutionPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/gui/ListBox.h"
#include "engine/gui/Wnd.h"
#include "game/app/Game.h"
#include "game/flow/Connection.h"
#include "game/flow/ElementTypes.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgMemoBox.h"
#include "game/ui/DlgStartLevel.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"
#include "tests/support/ScenePicking.h"
#include "tests/support/ScreenPixel.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

namespace {

// The career lab's file under the root, as the default data set's settings name it.
constexpr char kCareerLab[] = "data/labs/tolp.zql";
// The memo box's close button.
constexpr int kMemoCloseID = 1;
// Frames of 0.02 s: the clipboard's sheets slide in within these.
constexpr int kSettleFrames = 60;
// Frames of 0.02 s: longer than the placement check waits between its looks at the board.
constexpr int kPlacementCheckFrames = 15;
// How far from a point's pixel a pixel showing its node is looked for, and in which steps.
constexpr int kSearchRadius = 80;
// Rings, and the pixels on them, lie two apart, so the 80-pixel radius tries 40 rings.
constexpr int kSearchStep = 2;
// A pointer move in this many frames.
constexpr int kDragSteps = 4;
// The game's fixed step, in seconds.
constexpr double kFixedStep = 0.01;
// The experiment's background: what shows where no element lies, if it is picked at all.
constexpr char kBoardNode[] = "mo_background";
// A dropped element's origin lies this close to the point it was dropped at.
constexpr float kDropTolerance = 0.05f;

// A connector this close to a link's board point is the one meant.
constexpr float kConnectorReach = 0.3f;

// The level bar's loose ends of the drawn links, by the kind of connector each is laid to.
struct LooseEnd {
    const char* dummy;
    int kind;
};
// Link tries these in this order, and a later kind that qualifies replaces an earlier one.
constexpr LooseEnd kLooseEnds[] = {
    {kBeltDummyTemplate, kConnectionBelt},
    {kPowerPlugDummyTemplate, kConnectionCable},
    {kRopeDummyTemplate, kConnectionRope},
};

// The element's connector of that kind nearest the point, and its distance; none.
ConnectionPoint* NearestConnector(const M3DOMObject* element, int kind, const CVector3& point, float* distance) {
    // The first connector found is taken at any distance, and after that only strictly nearer ones
    // replace it; distance is measured in the board plane, ignoring z.
    ConnectionPoint* nearest = nullptr;
    for (int n = 0; ConnectionPoint* connector = element->GetConnection(kind, n); ++n) {
        const float dx = connector->m_vWorldPos.x - point.x;
        const float dy = connector->m_vWorldPos.y - point.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // With no connector of the kind, *distance is left as the caller set it.
        if (!nearest || d < *distance) {
            nearest = connector;
            *distance = d;
        }
    }
    return nearest;
}

// The element (a child of `elements` or of the hand) that holds the node; none.
M3DOMObject* ElementOf(const M3DOMObject* node, const M3DOMObject* elements, const M3DOMObject* hand) {
    // Walks up from the node to the ancestor whose parent is the element list or the held
    // selection; a null node, or a node under neither, gives none.
    for (const M3DOMObject* mo = node; mo; mo = mo->GetParent()) {
        const M3DOMObject* parent = mo->GetParent();
        if (parent && (parent == elements || parent == hand))
            return const_cast<M3DOMObject*>(mo);
    }
    return nullptr;
}

std::string PointText(const CSolutionPoint& p) {
    char text[64];
    snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
    return text;
}

CVector3 BoardPoint(const CSolutionPoint& p) {
    return CVector3(p.x, p.y, 0.0f);
}

// The lab text with every experiment's passed line given anew: yes up to the played one, as a
// career that has reached it keeps them, so that the start-level dialog lists it.
std::string WithPassedUpTo(const std::string& text, int experiment) {
    std::istringstream in(text);
    std::string out;
    std::string line;
    int index = 0;
    while (std::getline(in, line)) {
        std::string bare = line;
        if (!bare.empty() && bare.back() == '\r')
            bare.pop_back();
        // Drops every existing passed line, matched on the word followed by the end of the line, a
        // space or a tab, so a line such as "passedx" stays; CR line ends are removed from all
        // lines.
        if (bare.rfind("passed", 0) == 0 && (bare.size() == 6 || bare[6] == ' ' || bare[6] == '\t'))
            continue;
        out += bare + "\n";
        if (bare.rfind("experiment ", 0) == 0) {
            ++index;
            // A new passed line follows each experiment line. For experiment 3 the first three
            // experiments get yes and the rest get no; for experiment 1, every experiment gets no.
            out += index <= experiment && experiment > 1 ? "passed yes\n" : "passed no\n";
        }
    }
    return out;
}

}  // namespace

std::vector<SolutionFile> SolutionFilesIn(const std::string& labFolder) {
    std::vector<SolutionFile> files;
    std::error_code failure;
    // A missing folder sets failure instead of throwing, and the result is no files.
    for (const auto& entry : std::filesystem::directory_iterator(labFolder + "/solutions", failure)) {
        const std::string stem = entry.path().stem().string();
        const size_t dash = stem.rfind('-');
        // Only names of the form lab-NN.txt pass: the dash is not first and is followed by exactly
        // two characters. For example, "gears-07" gives the lab text gears.txt, experiment 7 and
        // the name gears_07; "00" is skipped.
        if (entry.path().extension() != ".txt" || dash == std::string::npos || dash == 0 || dash + 3 != stem.size())
            continue;
        const std::string digits = stem.substr(dash + 1);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits == "00")
            continue;
        SolutionFile file;
        file.labText = labFolder + "/" + stem.substr(0, dash) + ".txt";
        file.solution = entry.path().string();
        file.experiment = std::stoi(digits);
        file.name = stem;
        std::replace(file.name.begin(), file.name.end(), '-', '_');
        files.push_back(file);
    }
    // Sorted by name, so the order does not depend on how the directory lists its entries.
    std::sort(files.begin(), files.end(),
              [](const SolutionFile& a, const SolutionFile& b) { return a.name < b.name; });
    return files;
}

bool SolutionPlayer::WriteCareerLab(const GameRoot& root, const std::string& labTool, const std::string& labText,
                                    int experiment, std::string* error) {
    const std::string text = ReadText(labText);
    if (text.empty()) {
        *error = "cannot read " + labText;
        return false;
    }
    const std::string source = root.File("solution-lab.txt");
    // The rewritten text goes to a scratch file in the root, and the lab tool turns it into the
    // career lab file that the settings name.
    WriteText(source, WithPassedUpTo(text, experiment));
    const std::string messages = root.File("solution-lab.log");
    // A non-zero exit means refusal, and the tool's messages, captured in the log file, go into
    // the error.
    if (RunProgram(labTool, Quoted(root.File("")) + " " + Quoted(source) + " " + Quoted(root.File(kCareerLab)),
                   messages) != 0) {
        *error = "the lab tool refused " + labText + ": " + ReadText(messages);
        return false;
    }
    return true;
}

RODAGame& SolutionPlayer::Controller() const {
    return *m_driver.Game()->m_pController;
}

RODALevel& SolutionPlayer::Level() const {
    return *Controller().m_pLevel;
}

int SolutionPlayer::Held() const {
    return Controller().m_pMOSelection ? Controller().m_pMOSelection->m_pList->m_nCount : 0;
}

int SolutionPlayer::Placed() const {
    return Level().m_pElements ? Level().m_pElements->m_pList->m_nCount : 0;
}

POINT SolutionPlayer::PixelOf(const CVector3& point) const {
    POINT pixel = {0, 0};
    // A point that cannot be projected leaves the pixel at (0, 0).
    ScreenPixelOf(m_driver.Game()->m_pRenderDevice, point, &pixel);
    return pixel;
}

const M3DOMObject* SolutionPlayer::PickedAt(POINT pixel) const {
    return ::PickedAt(*m_driver.Game(), pixel);
}

bool SolutionPlayer::PixelOnNode(const M3DOMObject* node, POINT from, POINT* pixel) const {
    return PixelAround(
        from, kSearchRadius, kSearchStep, [&](POINT at) { return IsWithin(PickedAt(at), node); }, pixel);
}

M3DOMObject* SolutionPlayer::ElementAt(const CVector3& point, POINT* pixel) const {
    M3DOMObject* element = nullptr;
    PixelAround(
        PixelOf(point), kSearchRadius, kSearchStep,
        [&](POINT at) {
            // Each pixel tried overwrites element: on success it holds the element at the returned
            // pixel, and on failure it is null from the last try.
            element = ElementOf(PickedAt(at), Level().m_pElements, Controller().m_pMOSelection);
            return element != nullptr;
        },
        pixel);
    return element;
}

bool SolutionPlayer::BarePixelNear(POINT from, POINT* pixel) const {
    // Without a level model the board is null, and IsWithin never holds for a null ancestor, so
    // then only pixels that pick nothing count as bare.
    const M3DOMObject* board = Level().m_pLevelMO ? Level().m_pLevelMO->FindByName(kBoardNode, 0) : nullptr;
    return PixelAround(
        from, kSearchRadius, kSearchStep,
        [&](POINT at) {
            const M3DOMObject* picked = PickedAt(at);
            return !picked || IsWithin(picked, board);
        },
        pixel);
}

void SolutionPlayer::MoveTo(POINT pixel) {
    const POINT from{m_driver.Game()->m_nPointerX, m_driver.Game()->m_nPointerY};
    // Four moves from the current pointer, the last landing exactly on the pixel; integer division
    // makes 0 to 10 pass through 2, 5, 7 and 10.
    for (int step = 1; step <= kDragSteps; ++step)
        m_driver.MovePointer(from.x + (pixel.x - from.x) * step / kDragSteps,
                             from.y + (pixel.y - from.y) * step / kDragSteps);
}

bool SolutionPlayer::OpenExperiment(int experiment, const std::string& name, std::string* error) {
    // Lets the clipboard's sheets finish sliding in before their pixels are searched.
    m_driver.RunFrames(kSettleFrames);
    CGame& game = *m_driver.Game();
    // Experiment 1 opens straight from the new-game sheet; later experiments open from the start
    // sheet and then the start-level dialog.
    const char* sheetName = experiment <= 1 ? "clipboard_paper_new_game" : "clipboard_paper_start";
    const M3DOMObject* sheet = game.m_pWorld->m_pInstanceTree->FindByName(sheetName);
    POINT pixel;
    if (!PixelShowing(game, sheet, kSearchRadius, kSearchStep, &pixel)) {
        *error = std::string("no pixel shows the start screen's sheet ") + sheetName;
        return false;
    }
    MoveTo(pixel);
    m_driver.Click(pixel.x, pixel.y);
    if (experiment > 1) {
        CDlgStartLevel* startLevel = game.m_pStartLevel;
        const CListBox* list = ChildOf<CListBox>(startLevel, CDlgStartLevel::kListID);
        if (!startLevel || !(startLevel->m_nFlags & CWnd::kVisible) || !list) {
            *error = "the start-level dialog did not open";
            return false;
        }
        // The row wanted is the number, a dot, a space and then the name, e.g. experiment 3 named
        // X gives "3. X".
        const std::string row = std::to_string(experiment) + ". " + name;
        int index = 0;
        bool found = false;
        std::string rows;
        for (auto* node = list->m_pItems->m_pHead; node; node = node->m_pNext, ++index) {
            const std::string text = list->GetItemText({list->m_pItems, node}).GetText();
            if (row == text) {
                found = true;
                break;
            }
            // Rows that do not match are collected for the error message.
            rows += " \"" + text + "\"";
        }
        if (!found) {
            *error = "the start-level dialog lists no row \"" + row + "\", only" + rows;
            return false;
        }
        const POINT centre = GameDriver::RowCentre(*list, index);
        m_driver.DoubleClick(centre.x, centre.y);
    }
    // If the game is still on the start screen after the click or double click, nothing opened.
    if (Controller().m_bStartScreen) {
        *error = "the experiment did not open from the start screen";
        return false;
    }
    // The description memo is closed before the name check, with frames run after it.
    CloseDescription();
    if (name != Level().m_szName) {
        *error = std::string("the experiment opened is \"") + Level().m_szName + "\", not \"" + name + "\"";
        return false;
    }
    return true;
}

M3DOMObject* SolutionPlayer::BarItem(const std::string& name) const {
    // Looks only at the level bar's direct children, by exact name; with no level bar there is
    // none.
    for (int i = 0; M3DOMObject* child = Level().m_pLevelBar ? Level().m_pLevelBar->GetChild(i) : nullptr; ++i) {
        if (name == child->m_szName)
            return child;
    }
    return nullptr;
}

bool SolutionPlayer::TakeFromBar(const std::string& name, std::string* why) {
    M3DOMObject* item = BarItem(name);
    if (!item) {
        *why = "the level bar holds no " + name;
        return false;
    }
    POINT pixel;
    // A long bar shows only some of its items: it is scrolled by its keys, one item a press, up
    // through its length and then back down, until the item shows.
    const int items = Level().m_pLevelBar->m_pList->m_nCount;
    bool shown = PixelShowing(*m_driver.Game(), item, kSearchRadius, kSearchStep, &pixel);
    for (int press = 0; !shown && press < 2 * items; ++press) {
        m_driver.TypeKey(press < items ? RODAGame::kScrollUpKey : RODAGame::kScrollDownKey);
        m_driver.RunFrames(kSettleFrames);
        shown = PixelShowing(*m_driver.Game(), item, kSearchRadius, kSearchStep, &pixel);
    }
    if (!shown) {
        *why = "no pixel shows the level bar's " + name;
        return false;
    }
    MoveTo(pixel);
    m_driver.Click(pixel.x, pixel.y);
    // Success means something is now held; what is held is not checked.
    if (Held() == 0) {
        *why = "the level bar's " + name + " was not taken";
        return false;
    }
    return true;
}

void SolutionPlayer::CloseDescription() {
    CDlgMemoBox* memo = m_driver.Game()->m_pMemoBox;
    if (memo && (memo->m_nFlags & CWnd::kVisible))
        m_driver.ClickWindow(ChildOf<CWnd>(memo, kMemoCloseID));
    m_driver.RunFrames(kSettleFrames);
}

bool SolutionPlayer::Take(const CSolutionStep& step, std::string* why) {
    if (!TakeFromBar(step.item, why))
        return false;
    const int before = Placed();
    const CVector3 point = BoardPoint(step.points[0]);
    // The copy hangs from the pointer where the level bar's item was pressed, off its origin:
    // the pointer goes that far the other way, so that the origin comes down on the point.
    const M3DOMObject* held = Controller().m_pMOSelection->GetChild(0);
    // For example, with the copy held 0.2 right of the pointer and a point at x 1, the pointer
    // aims at x 0.8.
    const CVector3 aim(point.x - held->m_vPosRel.x, point.y - held->m_vPosRel.y, point.z);
    MoveTo(PixelOf(aim));
    m_driver.RunFrames(kPlacementCheckFrames);
    // After the pointer rests there longer than the placement check waits, the drop pixel is
    // projected again.
    const POINT drop = PixelOf(aim);
    m_driver.Click(drop.x, drop.y);
    m_driver.TypeKey(RODAGame::kEscapeKey);
    if (Placed() != before + 1 || Held() != 0) {
        *why = step.item + " was not put down at " + PointText(step.points[0]) + " (blocked there?)";
        return false;
    }
    // The new element is taken to be the last child of the element list.
    const M3DOMObject* placed = Level().m_pElements->GetChild(Placed() - 1);
    // The drop must land within 0.05 of the point in both x and y.
    if (std::fabs(placed->m_vPos.x - point.x) > kDropTolerance || std::fabs(placed->m_vPos.y - point.y) > kDropTolerance) {
        char text[128];
        snprintf(text, sizeof text, " landed at (%g, %g)", placed->m_vPos.x, placed->m_vPos.y);
        *why = step.item + text;
        return false;
    }
    return true;
}

bool SolutionPlayer::TurnOrFlip(const CSolutionStep& step, std::string* why) {
    POINT pixel;
    M3DOMObject* element = ElementAt(BoardPoint(step.points[0]), &pixel);
    if (!element) {
        *why = "no element at " + PointText(step.points[0]);
        return false;
    }
    MoveTo(pixel);
    m_driver.Click(pixel.x, pixel.y);
    // A click on a placed element should take it up into the selection, and its parent shows
    // whether it did.
    if (element->GetParent() != Controller().m_pMOSelection) {
        *why = std::string("the ") + element->m_szName + " at " + PointText(step.points[0]) + " cannot be taken up";
        return false;
    }
    if (step.verb == ESolutionVerb::Flip) {
        // An element is mirrored while its first object's x scale is at most 0.
        const C3DObject* first = element->GetO(0);
        const bool mirrored = first && first->m_vScale.x <= 0.0f;
        m_driver.TypeKey(RODAGame::kFlipUpKey);
        // The flip key must move the x scale across 0 in either direction; a missing first object
        // also fails.
        if (!first || (first->m_vScale.x <= 0.0f) == mirrored) {
            *why = std::string("the ") + element->m_szName + " at " + PointText(step.points[0]) + " does not mirror";
            return false;
        }
    } else {
        // A positive count gives left turns and a negative one right turns, one key press each;
        // zero presses nothing and the element is only put down again.
        const int key = step.steps > 0 ? RODAGame::kTurnLeftKey : RODAGame::kTurnRightKey;
        for (int i = 0; i < std::abs(step.steps); ++i)
            m_driver.TypeKey(key);
    }
    // Put down where it stands by a click beside it, on the bare board.
    POINT beside;
    // Searched outward from the element's own pixel, so the click lands just off the element.
    if (!BarePixelNear(pixel, &beside)) {
        *why = std::string("no bare board beside the ") + element->m_szName + " to click";
        return false;
    }
    MoveTo(beside);
    m_driver.RunFrames(kPlacementCheckFrames);
    m_driver.Click(beside.x, beside.y);
    if (Held() != 0) {
        *why = std::string("the ") + element->m_szName + " was not put down again";
        return false;
    }
    return true;
}

bool SolutionPlayer::Link(const CSolutionStep& step, std::string* why) {
    POINT pixels[2];
    M3DOMObject* elements[2];
    for (int end = 0; end < 2; ++end) {
        elements[end] = ElementAt(BoardPoint(step.points[end]), &pixels[end]);
        if (!elements[end]) {
            *why = "no element at " + PointText(step.points[end]);
            return false;
        }
    }
    // The loose end in the level bar whose kind the first element has a connector of there.
    const LooseEnd* chosen = nullptr;
    ConnectionPoint* ends[2] = {};
    std::string nearest;
    for (const LooseEnd& end : kLooseEnds) {
        float distance = 0.0f;
        // The first element's nearest connector of each kind is measured from the first point, and
        // every one found is listed for the error.
        ConnectionPoint* connector = NearestConnector(elements[0], end.kind, BoardPoint(step.points[0]), &distance);
        if (!connector)
            continue;
        char text[160];
        snprintf(text, sizeof text, " %s at (%.3g, %.3g)", connector->m_szName, connector->m_vWorldPos.x,
                 connector->m_vWorldPos.y);
        nearest += text;
        // A kind qualifies only if its connector lies within 0.3 and the level bar holds that
        // kind's loose end.
        if (distance <= kConnectorReach && BarItem(end.dummy)) {
            chosen = &end;
            ends[0] = connector;
        }
    }
    if (!chosen) {
        *why = std::string("no link in the level bar for a connector of the ") + elements[0]->m_szName + " within " +
               std::to_string(kConnectorReach) + " of " + PointText(step.points[0]) +
               (nearest.empty() ? ": it has none" : "; its connectors:" + nearest);
        return false;
    }
    float distance = 0.0f;
    // The second end must be of the kind chosen for the first and also lie within 0.3 of its
    // point.
    ends[1] = NearestConnector(elements[1], chosen->kind, BoardPoint(step.points[1]), &distance);
    if (!ends[1] || distance > kConnectorReach) {
        *why = std::string("the ") + elements[1]->m_szName + " has no connector of the link's kind within " +
               std::to_string(kConnectorReach) + " of " + PointText(step.points[1]);
        return false;
    }
    if (!TakeFromBar(chosen->dummy, why))
        return false;
    // Each end pressed on its element as near its connector as the element shows; a belt gear
    // takes its belt only on its rim, so there above its axle.
    for (int end = 0; end < 2; ++end) {
        CVector3 aim = ends[end]->m_vWorldPos;
        // On a belt gear, the aim is raised above the axle by the mean of the rim's inner and
        // outer radius.
        if (chosen->kind == kConnectionBelt && element_type::IsBeltGearName(elements[end]->m_szName))
            aim.y += (RODAGame::kBeltGearRimInner + RODAGame::kBeltGearRimOuter) / 2;
        if (!PixelOnNode(elements[end], PixelOf(aim), &pixels[end])) {
            *why = std::string("no pixel shows the ") + elements[end]->m_szName + " near its " + ends[end]->m_szName;
            return false;
        }
        MoveTo(pixels[end]);
        m_driver.RunFrames(kPlacementCheckFrames);
        m_driver.Click(pixels[end].x, pixels[end].y);
    }
    // If anything is still held after both clicks, escape is pressed; holding something after that
    // still fails the step.
    if (Held() != 0)
        m_driver.TypeKey(RODAGame::kEscapeKey);
    const CConnection* link = ends[0]->m_pLink;
    // Linked means both connectors share one connection and that connection has its second end.
    const bool linked = link && link == ends[1]->m_pLink && link->m_pEndB;
    if (!linked || Held() != 0) {
        *why = std::string("the ") + ends[0]->m_szName + " of the " + elements[0]->m_szName + " and the " +
               ends[1]->m_szName + " of the " + elements[1]->m_szName + " were not linked";
        return false;
    }
    return true;
}

bool SolutionPlayer::Fuze(const CSolutionStep& step, std::string* why) {
    // The level bar holds a fuze as the fuze itself, or as its dummy once one was put back.
    if (!TakeFromBar(BarItem(element_type::kFuzeName) ? element_type::kFuzeName : kFuzeDummyTemplate, why))
        return false;
    const int before = Placed();
    // The points are clicked in order, each after the pointer has rested there through the
    // placement check.
    for (const CSolutionPoint& point : step.points) {
        const POINT pixel = PixelOf(BoardPoint(point));
        MoveTo(pixel);
        m_driver.RunFrames(kPlacementCheckFrames);
        m_driver.Click(pixel.x, pixel.y);
    }
    m_driver.TypeKey(RODAGame::kEscapeKey);
    const M3DOMObject* fuze = Placed() == before + 1 ? Level().m_pElements->GetChild(Placed() - 1) : nullptr;
    // Exactly one new element must appear, it must be a fuze with one object per point, and
    // nothing may be held.
    if (!fuze || !element_type::IsFuzeName(fuze->m_szName) ||
        fuze->m_pList->m_nCount != static_cast<int>(step.points.size()) || Held() != 0) {
        *why = "the fuze was not laid through its " + std::to_string(step.points.size()) + " points";
        return false;
    }
    return true;
}

bool SolutionPlayer::Click(const CSolutionStep& step, std::string* why) {
    POINT pixel;
    if (!ElementAt(BoardPoint(step.points[0]), &pixel)) {
        *why = "no element at " + PointText(step.points[0]);
        return false;
    }
    MoveTo(pixel);
    m_driver.Click(pixel.x, pixel.y);
    // Only the element's presence is checked; the effect of the click is not.
    return true;
}

bool SolutionPlayer::Perform(const CSolution& solution, std::string* error) {
    for (const CSolutionStep& step : solution.steps) {
        std::string why;
        bool done = true;
        switch (step.verb) {
        case ESolutionVerb::Take:
            done = Take(step, &why);
            break;
        case ESolutionVerb::Turn:
        case ESolutionVerb::Flip:
            done = TurnOrFlip(step, &why);
            break;
        case ESolutionVerb::Click:
            done = Click(step, &why);
            break;
        case ESolutionVerb::Link:
            done = Link(step, &why);
            break;
        case ESolutionVerb::Fuze:
            done = Fuze(step, &why);
            break;
        case ESolutionVerb::Start:
            // Nothing is done for Start here; StartAndRun starts the run.
            break;
        }
        if (!done) {
            *error = "line " + std::to_string(step.line) + " (" + SolutionVerbName(step.verb) + "): " + why;
            return false;
        }
    }
    return true;
}

double SolutionPlayer::Allowance() const {
    // The level's own m_nTime, converted to a double as it stands.
    return static_cast<double>(Level().m_nTime);
}

SolutionRun SolutionPlayer::StartAndRun(double seconds, double frame, int drawnEvery) {
    SolutionRun run;
    // Counted from the start key's press, whose frame starts the run.
    m_driver.PressKey(RODAGame::kStartStopKey);
    m_driver.ReleaseKey(RODAGame::kStartStopKey);
    // The press and the release already ran two driver frame steps, which count toward the run's
    // time.
    run.seconds = 2 * GameDriver::kFrameStep;
    // Stops at completion or once the time reaches the limit; with drawnEvery 3, frames 3, 6, 9
    // and so on are drawn.
    for (int frames = 1; !Level().bCompleted && run.seconds < seconds; ++frames) {
        m_driver.RunFrameOf(frame, frames % drawnEvery == 0);
        run.seconds += frame;
    }
    run.solved = Level().bCompleted != 0;
    // Counted in the game's 0.01 s fixed steps and rounded: 1.234 s gives 123.
    run.steps = static_cast<int>(std::lround(run.seconds / kFixedStep));
    return run;
}

void SolutionPlayer::Stop() {
    // The frames after the start/stop key give the game time to settle.
    m_driver.TypeKey(RODAGame::kStartStopKey);
    m_driver.RunFrames(kSettleFrames);
}

std::string SolutionPlayer::MissingGoals() const {
    std::string missing;
    for (int i = 0; const M3DOMObject* element = Level().m_pElements ? Level().m_pElements->GetChild(i) : nullptr;
         ++i) {
        char text[320];
        // Counted as the run counts them: a zone others are aimed at counts through them.
        if (element->m_nGoal == 1 && element->m_nAimedAt == 0 && !element->m_bGoalReached) {
            snprintf(text, sizeof text, "%s%s at (%g, %g)", missing.empty() ? "" : ", ", element->m_szName,
                     element->m_vPos.x, element->m_vPos.y);
            missing += text;
        }
        // An element aimed at a target, unless the target is a zone of failure.
        const M3DOMObject* target = element->m_pTarget;
        // A target that is a goal zone whose goal is not 1 is a failure zone, which the element
        // need not reach.
        const bool failureZone = target && target->m_nTypeID == element_type::kGoalZone && target->m_nGoal != 1;
        if (target && !failureZone && !element->m_bTargetReached) {
            snprintf(text, sizeof text, "%s%s at (%g, %g) into the %s at (%g, %g)", missing.empty() ? "" : ", ",
                     element->m_szName, element->m_vPos.x, element->m_vPos.y, target->m_szName, target->m_vPos.x,
                     target->m_vPos.y);
            missing += text;
        }
    }
    // The entries are joined by commas, or the result is "none" when nothing is missing.
    return missing.empty() ? "none" : missing;
}
