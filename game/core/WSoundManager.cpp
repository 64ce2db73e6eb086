/*
 * Turns sound names into file paths and hands them to the engine's audio. Until init has filled
 * the table, or for a name it lacks, a play request does nothing.
 */
#include "core/WSoundManager.h"

#include "core/WConsts.h"

#include "engine/Audio.h"
#include "engine/Director.h"

#include <utility>

// Both switches must hold a callable, since calling an empty std::function throws.
WSoundManager::WSoundManager(Switch soundOn, Switch musicOn)
    : mSoundOn(std::move(soundOn)), mMusicOn(std::move(musicOn)) {}

void WSoundManager::init() {
    mSounds = {
        {WSound::mainTheme, "sounds/main_theme.wav"},
        {WSound::click, "sounds/click.mp3"},
        {WSound::correctAnswer, "sounds/correct_answer.mp3"},
        {WSound::wrongAnswer, "sounds/wrong_answer.mp3"},
        {WSound::clockTick, "sounds/tick.mp3"},
        {WSound::timeUp, "sounds/time_up.mp3"},
    };
}

void WSoundManager::playSound(const std::string& name) {
    if (!mSoundOn()) return;
    auto it = mSounds.find(name);
    if (it != mSounds.end())
        engine::Director::getInstance()->getAudio()->playEffect(it->second, false, 1.0f, 0.0f, 1.0f);
}

void WSoundManager::playMusic(const std::string& name) {
    // The switch is asked only when music starts, so turning it off does not silence a running
    // track; that takes stopMusic.
    if (!mMusicOn()) return;
    auto it = mSounds.find(name);
    if (it != mSounds.end()) engine::Director::getInstance()->getAudio()->playBackgroundMusic(it->second, true);
}

void WSoundManager::switchedOn() { engine::Director::getInstance()->getAudio()->findDevice(); }

void WSoundManager::stopMusic() { engine::Director::getInstance()->getAudio()->stopBackgroundMusic(); }
