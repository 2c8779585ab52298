#pragma once
// The rats round: after a start delay rats run from hole to hole while the boss countdown runs;
// at its end the boss doors open and the bosses come out. Killing every boss wins the round (the
// level is completed, the bag bursts, the princess celebrates); a boss carrying the bag away loses
// it (no life is spent). The round reports only through its own hooks, never through the game's
// game-over event.
//
// In a developer run (--dev) the keys B (boss countdown to 0), W (win) and T (time scale 7) act.
#include <string>
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"
#include "mechanics/RandomRat.h"

class Coin;
class EnvironmentDoor1;

class SliceGameController : public Singleton<SliceGameController> {
public:
    // --- fields, in declaration order ---
    float cointPickDistance = 0.5f;
    float maxSpawnRandomDelay = 2;
    float t_spawnDelay = 0;
    float spawnBossDelay = 15;
    std::vector<RandomRat> randomRats;
    engine::TemplateRef coin;
    int maxRatsAtMap = 4;
    engine::PersistentEvent<> onGameLose, onBossStartSpawn, onBossSpawned, onPlayTimeEnd, onGameWin, onGameStart;
    engine::Ref<engine::GraphicRaycaster> sliseRaycaster;
    float delayForStart = 5;
    engine::Ref<engine::Text> timer;
    int ratsDead = 0;
    bool gameStateAlreadySet = false;
    engine::Ref<EnvironmentDoor1> bossSpawnDoor;
    std::vector<engine::Ref<EnvironmentDoor1>> additionalBossesDoors;
    engine::TemplateRef bossRat;  // a SlisableBoss template
    bool isBossArmored = false;
    bool bossSpawned = false;
    std::vector<std::string> ratsNames{"Grub", "Nibbles", "Soot", "Whisker", "Crumb", "Patch", "Squeak", "Bristle", "Tatters"};
    engine::SequenceHandle dieRoutine;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;

    // A rat kind drawn by the cumulative chances; null when the round has no kinds.
    const RandomRat* GetRandomRat();
    void OnBossDieDelay(float delay);
    void OnBossDie();
    void OnBossStoleBag();
    void ResultEvent(bool win);

    engine::Sequence ESpawnBoss();
    engine::Sequence IEOnBossDieDelay(float delay);

    // The boss countdown as shown: whole seconds.
    static std::string TimerText(float seconds);
    // "rat_" and a name drawn from the list; "rat_" alone for an empty list.
    static std::string RatName(const std::vector<std::string>& names);
    // A coin of the round's template thrown out at a point: scaled by 1.3, dynamic, flying up by 2.5
    // plus twice a random direction (never far downwards). Null without a round or a coin template.
    static Coin* ThrowCoin(engine::Vec3 at);
    // One clip drawn from the list, once, when the list has one and sounds are on.
    static void PlayRandomClip(engine::AudioSource* source, const std::vector<engine::AudioClipRef>& clips);

private:
    void ShowTimer();
    void FollowPrincess();
    void SpawnBossAt(EnvironmentDoor1* door);
};
