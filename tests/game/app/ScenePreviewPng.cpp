// Draws the scenes of a game root for a person to look at, through the game's own start-up and
// drawing: scene_preview_png <game root> <output prefix> writes
//   <prefix>-start.png        the start screen as the set-up leaves it;
//   <prefix>-start-hover.png  the same with every menu sheet in its "<sheet>_over" look;
//   <prefix>-game.png         the game's board as a career starts on its first experiment, its
//                             description shown; the pictures after it with the description closed;
//   <prefix>-backgrounds.png  the board under each of the 14 backgrounds, set by the level,
//                             a quarter size each;
//   <prefix>-element-bars.png the bottom of the board with each palette bar raised in turn,
//                             one strip a bar, top to bottom.
// The game runs in the root itself. Where start-up fails it writes nothing, prints the log's
// failing lines and exits 1.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/ShaderHandler.h"
#include "game/app/GameClasses.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/flow/SceneNames.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/3DOMTree.h"
#include "game/scene/3DOMWorld.h"
#include "game/scene/3DObject.h"
#include "game/scene/3DObjectList.h"
#include "game/ui/DlgMemoBox.h"
#include "tests/game/app/GameRenderScene.h"
#include "tests/support/FrameReset.h"
#include "tests/support/GameFrames.h"
#include "tests/support/GameRoot.h"
#include "tests/support/PixelFrame.h"
#include "tests/support/PngWriter.h"
#include "tests/support/SceneWindow.h"
#include "tests/support/TempDir.h"
#include "winapi/window/WindowTestHooks.h"

namespace {

// The log start-up writes, named after the system script's "AppName".
constexpr char kAppLogFile[] = "brenlow.log";
constexpr double kFrameStep = 0.02;
constexpr int kSettleFrames = 50;
// The backgrounds' sheet: tiles a quarter of the frame's size, four to a row.
constexpr int kTileShrink = 4;
constexpr int kTilesPerRow = 4;

class ScenePreview {
public:
    ScenePreview(CSceneWindow* window, CSceneWindowGame* game) : m_pWindow(window), m_pGame(game) {}

    // Frames of the game's own update, then its drawing, read back; a change before the
    // drawing comes after the update, which would otherwise set the scene back.
    PixelFrame Frame(const std::function<void()>& beforeDrawing = {}) {
        for (const double dt : {kFrameStep, kFrameStep})
            m_pGame->Step(dt);
        if (beforeDrawing)
            beforeDrawing();
        m_pGame->Render();
        return m_pWindow->Grab();
    }

    // A second of the game's update: the start screen's clipboard has slid up into place.
    void Settle() {
        for (int i = 0; i < kSettleFrames; ++i)
            m_pGame->Step(kFrameStep);
    }

    M3DOMObject* Find(const char* name) const { return Tree()->FindByName(name); }

    // Every menu sheet's object in the look it takes under the pointer.
    void HoverEverySheet() {
        for (const char* sheet : kMenuSheets) {
            M3DOMObject* mo = Find(sheet);
            C3DObject* o = mo ? mo->GetO(0) : nullptr;
            CShader* over = m_pGame->m_pShaderHandler->GetShader((std::string(sheet) + "_over").c_str());
            if (o && over)
                o->m_pShader = over;
        }
    }

    // The board as a career starts on it from the start menu: the game's own lab, its first
    // experiment.
    void StartCareer() {
        m_pGame->m_pController->StartNewGame(0);
        PlaceScene();
    }

    // The description closed as the player closes it, so that the board's pictures after it
    // show the board.
    void CloseNotes() { m_pGame->m_pMemoBox->Hide(); }

    // The palette bar at that index chosen as its tab chooses it, every bar and tab put where
    // the choice sends it (the board's nodes move only while the game's mode runs), and only
    // the chosen bar shown.
    void RaiseElementBar(int index) {
        RODAGame* controller = m_pGame->m_pController;
        controller->SelectElementBar(index);
        for (M3DOMObject* group : {controller->m_pMOElementBars, controller->m_pMOElementBarsTabs}) {
            int i = 0;
            for (CPointerList::Node* node = group->m_pList->m_pHead; node; node = node->m_pNext, ++i) {
                auto* mo = static_cast<M3DOMObject*>(node->m_data);
                mo->m_vPosRel.y = mo->m_vTargetRel.y;
                if (group == controller->m_pMOElementBars)
                    mo->SetVisible(i == index ? 1 : 0);
            }
        }
        PlaceScene();
    }

    int ElementBarCount() const {
        int count = 0;
        for (CPointerList::Node* node = m_pGame->m_pController->m_pMOElementBars->m_pList->m_pHead; node;
             node = node->m_pNext)
            ++count;
        return count;
    }

    // The level's wall at that index of kBackgroundTemplates, as the editor sets it.
    void ShowBackground(int index) {
        m_pGame->m_pController->m_pLevel->SetBackground(index);
        PlaceScene();
    }

private:
    M3DOMTree* Tree() const { return m_pGame->m_pWorld->m_pInstanceTree; }

    void PlaceScene() {
        Tree()->UpdateTransforms(nullptr);
        Tree()->m_pOList->SetMatrixChangedAll(1);
    }

    CSceneWindow* m_pWindow;
    CSceneWindowGame* m_pGame;
};

// The frame shrunk by averaging each square of pixels, into its place on the sheet.
void PasteShrunk(const PixelFrame& frame, int tile, PixelFrame* sheet) {
    const int width = frame.width / kTileShrink;
    const int height = frame.height / kTileShrink;
    const int left = (tile % kTilesPerRow) * width;
    const int top = (tile / kTilesPerRow) * height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t sum[3] = {};
            for (int dy = 0; dy < kTileShrink; ++dy) {
                for (int dx = 0; dx < kTileShrink; ++dx) {
                    const uint32_t pixel =
                        frame.pixels[static_cast<size_t>((y * kTileShrink + dy) * frame.width + x * kTileShrink + dx)];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (pixel >> (8 * c)) & 0xFF;
                }
            }
            uint32_t average = 0xFF000000;
            for (int c = 0; c < 3; ++c)
                average |= (sum[c] / (kTileShrink * kTileShrink)) << (8 * c);
            sheet->pixels[static_cast<size_t>((top + y) * sheet->width + left + x)] = average;
        }
    }
}

PixelFrame BackgroundSheet(ScenePreview* preview) {
    PixelFrame sheet;
    const int count = static_cast<int>(std::size(kBackgroundTemplates));
    for (int tile = 0; tile < count; ++tile) {
        preview->ShowBackground(tile);
        const PixelFrame frame = preview->Frame();
        if (sheet.pixels.empty()) {
            const int rows = (count + kTilesPerRow - 1) / kTilesPerRow;
            sheet.width = frame.width / kTileShrink * kTilesPerRow;
            sheet.height = frame.height / kTileShrink * rows;
            sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height), 0xFF000000);
        }
        PasteShrunk(frame, tile, &sheet);
    }
    return sheet;
}

// The palette's rows of the frame: its bottom quarter.
constexpr int kBarRowsShare = 4;

// The bottom of the board with each filled palette bar raised, one under the other.
PixelFrame ElementBarSheet(ScenePreview* preview) {
    PixelFrame sheet;
    for (int bar = 0; bar < preview->ElementBarCount(); ++bar) {
        preview->RaiseElementBar(bar);
        const PixelFrame frame = preview->Frame();
        const int rows = frame.height / kBarRowsShare;
        const auto first = frame.pixels.begin() + static_cast<std::ptrdiff_t>(frame.height - rows) * frame.width;
        sheet.width = frame.width;
        sheet.height += rows;
        sheet.pixels.insert(sheet.pixels.end(), first, frame.pixels.end());
    }
    return sheet;
}

struct Picture {
    std::string suffix;
    PixelFrame frame;
};

// The pictures in order; false when start-up failed.
bool DrawPictures(std::vector<Picture>* pictures) {
    CSceneWindow window;
    CSceneWindowGame game(&window);
    if (!game.StartEngine() || game.Init() != 1)
        return false;
    winapi::ForceActiveWindow(1);
    ScenePreview preview(&window, &game);
    preview.Settle();
    pictures->push_back({"-start.png", preview.Frame()});
    pictures->push_back({"-start-hover.png", preview.Frame([&preview] { preview.HoverEverySheet(); })});
    preview.StartCareer();
    pictures->push_back({"-game.png", preview.Frame()});
    preview.CloseNotes();
    pictures->push_back({"-backgrounds.png", BackgroundSheet(&preview)});
    pictures->push_back({"-element-bars.png", ElementBarSheet(&preview)});
    winapi::ForceActiveWindow(-1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: scene_preview_png <game root> <output prefix>\n");
        return 2;
    }
    // The prefix is taken before the game moves into its root.
    const std::string prefix = std::filesystem::absolute(argv[2]).string();
    std::error_code failure;
    std::filesystem::current_path(argv[1], failure);
    if (failure) {
        fprintf(stderr, "scene_preview_png: cannot enter %s: %s\n", argv[1], failure.message().c_str());
        return 1;
    }
    RegisterGameClasses();
    ResetFrameState();
    std::vector<Picture> pictures;
    if (!DrawPictures(&pictures)) {
        PrintStartFailures("scene_preview_png", kAppLogFile);
        return 1;
    }
    for (const Picture& picture : pictures) {
        if (WriteFramePng("scene_preview_png", prefix + picture.suffix, picture.frame) != 0)
            return 1;
    }
    return 0;
}
