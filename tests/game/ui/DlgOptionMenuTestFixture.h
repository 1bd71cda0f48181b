// The fixture of the options dialog's tests: the application object on the fixture game root,
// its sound device OpenAL Soft on the null output, the platform layer's stand-in mixers with
// one CD line; the engine and the game objects up, or the whole start-up with the dialog
// loaded from its script; the dialog's children and the streams' gains read back.
#pragma once

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundDeviceOpenAL.h"
#include "engine/sound/SoundOgg.h"
#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "game/ui/BtnChoose.h"
#include "game/ui/ChildLookup.h"
#include "game/ui/DlgOptionMenu.h"
#include "game/ui/Slider.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SoundFiles.h"
#include "winapi/d3d9/D3D9TestHooks.h"
#include "winapi/mm/MmTestHooks.h"

constexpr int kSilent = -10000;
constexpr int kFull = 0;

class DlgOptionMenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        winapi::SetMixers({true});
    }
    void TearDown() override {
        // The device must not keep playing streams the controller frees.
        if (m_game && m_game->m_pSoundDevice && m_game->m_pController) {
            m_game->m_pSoundDevice->StopSound(m_game->m_pController->m_pMusicStream, 1);
            m_game->m_pSoundDevice->StopSound(m_game->m_pController->m_pVoiceStream, 1);
        }
        GameTest::TearDown();
        winapi::SetMixers({});
        winapi::SetCdTracks(0);
        winapi::d3d::UseDefaultAdapterModes();
    }

    // The engine and the game objects up, the dialog given its application, the CD player
    // looking for its mixers again.
    bool Start() {
        if (!StartWithGameObjects())
            return false;
        OptionMenu().SetGameRecursive(m_game.get());
        m_game->m_CDAudio.InitMixer();
        return true;
    }
    // The whole start-up, so that the dialog has its children from its script.
    bool StartGame() {
        UseTestClock();
        if (!StartEngine() || m_game->Init() != 1)
            return false;
        m_game->m_CDAudio.InitMixer();
        return true;
    }
    CDlgOptionMenu& OptionMenu() const { return *m_game->m_pOptionMenu; }
    CSoundDeviceOpenAL* Device() const { return dynamic_cast<CSoundDeviceOpenAL*>(m_game->m_pSoundDevice); }

    // Opens a tone into the stream and plays it looping, streamed: the voice, or -1.
    int PlayTone(CSoundOgg* stream, const char* file) {
        const std::string path = m_root.File(file);
        ToneFormat tone;
        tone.seconds = 0.3;
        if (!MakeToneOgg(path, tone) || !stream->Open(path.c_str(), 0))
            return -1;
        return m_game->m_pSoundDevice->Play(CSoundDevice::kAnyVoice, stream, 1, 1);
    }
    CBtnChoose& Chooser(int id) const { return *ChildOf<CBtnChoose>(&OptionMenu(), id); }
    CSlider& Slider(int id) const { return *ChildOf<CSlider>(&OptionMenu(), id); }
    // A chooser's item texts in order, and its current item's text ("" without one).
    std::vector<std::string> Items(int id) const {
        std::vector<std::string> texts;
        for (auto* node = Chooser(id).m_pItems->m_pHead; node; node = node->m_pNext)
            texts.emplace_back(static_cast<const CChooseItem*>(node->m_data)->m_sText.GetText());
        return texts;
    }
    std::string Current(int id) const {
        const CChooseItem* item = Chooser(id).m_pCurrentItem;
        return item ? item->m_sText.GetText() : "";
    }
    bool Shown() const { return (OptionMenu().m_nFlags & CWnd::kVisible) != 0; }
    CSoundOgg* Music() const { return m_game->m_pController->m_pMusicStream; }
    bool MusicPlays() const { return m_game->m_pSoundDevice->IsSoundPlaying(Music()) != 0; }
    float Gain(int voice) const {
        float gain = -1.0f;
        alGetSourcef(Device()->m_Voices[static_cast<size_t>(voice)].nSource, AL_GAIN, &gain);
        return gain;
    }
    // OpenAL's gain for a volume in hundredths of a decibel, as the device maps it: full at 0,
    // silent at -10000, linear between.
    static float GainOf(int volume) { return 1.0f - static_cast<float>(-volume) / 10000.0f; }
};

