// What a player sees and hears of the race: the boats' and stages' answers the HUD draws,
// and the sounds the game asks for at its moments.
#include "RoadFixture.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/SceneData.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/LevelTypes.h"
#include "engine/render/Theme.h"
#include "game/hud/RaceHud.h"
#include "game/hud/Soundtrack.h"
#include "game/match/GameLoopManager.h"
#include "game/stages/Stage.h"

namespace gametest {
namespace {

// Keeps only the names, in the order History() lists them, so tests can count a sound or ask which
// came last. The result is a copy: a test that plays on must call this again to see later sounds.
std::vector<std::string> Names(const engine::Audio& audio) {
    std::vector<std::string> names;
    for (const auto& played : audio.History()) names.push_back(played.name);
    return names;
}

// Tests here build a small race by hand: bricks start as children of home, and runner is the
// object whose routines carry deliveries out.
class FeedbackTest : public Roads {
protected:
    FeedbackTest() : home(Object("Home", {20, 1, 20})), runner(Object("Runner").AddComponent<Runner>()) {}

    // Only starts the delivery. AddBrickToBoat is a routine run by runner, so the caller must step
    // the scene before it looks at the boat. The colour is set first because the routine is given
    // the finished brick.
    void Deliver(Boat& boat, GameColors color, CharacterBase* by) {
        RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
        brick.SetColor(color);
        runner.StartRoutine(boat.AddBrickToBoat(&brick, by));
    }
    static void Show(Boat& boat, int color, std::initializer_list<int> pieces) {
        for (int i : pieces) Group(boat, color).Children()[i]->Owner().SetActive(true);
    }
    // Fills the stage's own boat list through SetField. Both callers do this before their first
    // Step, so the stage already has its boats when the scene first runs.
    Stage& StageWith(std::vector<engine::GameObject*> boats) {
        Stage& stage = Object("Stage").AddComponent<Stage>();
        SetField(stage, "_boats", boats);
        return stage;
    }

    engine::GameObject& home;
    Runner& runner;
};

TEST_F(FeedbackTest, ABoatCountsItsPiecesAndTheRivalNearestToSailingIsFound) {
    Boat& boat = MakeBoat({0, 1, 10}, 6);  // five slots per colour
    Stage& stage = StageWith({&boat.Node().Owner()});
    const std::vector<engine::Ref<Stage>> stages{&stage};
    Step();
    EXPECT_EQ(boat.SlotCount(), 5);
    struct Case {
        std::vector<int> red, orange, blue;
        int needed;  // red bricks still to bring
        int rival;   // with at most two slots left
    };
    // With five slots and a limit of two left, the second row gives no rival because orange still
    // lacks 5 - 2 = 3. In the third row orange lacks 5 - 3 = 2, which is just within the limit, so
    // its index 1 is the answer. In the last row orange lacks 2 and blue lacks 1, and the smaller
    // gap wins, giving 2.
    const Case cases[] = {
        {{}, {}, {}, 5, -1},
        {{0, 1}, {0, 1}, {}, 3, -1},
        {{0}, {0, 1, 2}, {0}, 4, 1},
        {{0, 1, 2, 3}, {}, {}, 1, -1},        // the player's own boat is no warning
        {{}, {0, 1, 2}, {0, 1, 2, 3}, 5, 2},  // the rival closest to done
    };
    for (const Case& c : cases) {
        // One boat serves all rows, so every piece is hidden first, the finishing one included.
        // Otherwise pieces shown for one row would count in the next.
        for (int k = 0; k < 3; ++k)
            for (engine::Transform* piece : Group(boat, k).Children()) piece->Owner().SetActive(false);
        for (int i : c.red) Group(boat, 0).Children()[i]->Owner().SetActive(true);
        for (int i : c.orange) Group(boat, 1).Children()[i]->Owner().SetActive(true);
        for (int i : c.blue) Group(boat, 2).Children()[i]->Owner().SetActive(true);
        EXPECT_EQ(boat.PiecesPlaced(0), static_cast<int>(c.red.size()));
        EXPECT_EQ(RaceHud::BricksNeeded(boat, GameColors::Red), c.needed);
        // The stage has a single boat, so it must be the best one even in rows where red has
        // placed nothing.
        EXPECT_EQ(RaceHud::BestBoat(stage, GameColors::Red), &boat);
        EXPECT_EQ(RaceHud::NearlyDoneRival(stages, GameColors::Red, 2), c.rival) << c.needed;
    }
    // The finishing piece is not a slot: a shown one counts nothing more.
    Group(boat, 0).Children().back()->Owner().SetActive(true);
    // The last row left red with no pieces, so the finishing piece is the only red one showing and
    // the count must still be 0.
    EXPECT_EQ(boat.PiecesPlaced(0), 0);
}

TEST_F(FeedbackTest, ARacerSailingIsBetweenItsStagesAndItsBoatWarnsNoMore) {
    PlayerControl& player = Walker({-10, 1, 0});
    // The player is made orange so that, asked on behalf of red, its boat counts as a rival's.
    // Asked on behalf of orange, the same boat is its own.
    SetField(*player._collector, "playerGameColor", GameColors::Orange);
    // Three pieces mean two slots and the finishing piece, so the two deliveries below complete
    // the boat. At 0.1 s of construction, each wait of 0.2 s covers one brick.
    Boat& boat = MakeBoat({0, 1, 10}, 3);
    SetField(boat, "brickConstructionTime", 0.1f);
    Stage& stage = StageWith({&boat.Node().Owner()});
    const std::vector<engine::Ref<Stage>> stages{&stage};
    Step();
    EXPECT_EQ(RaceHud::RaceProgress(&player, stages), 0.0f);
    Deliver(boat, GameColors::Orange, &player);
    StepSeconds(0.2f);
    // One of the two slots is filled, so one is left, which just meets the limit of 1. The result
    // is orange's colour index.
    EXPECT_EQ(RaceHud::NearlyDoneRival(stages, GameColors::Red, 1), 1);
    Deliver(boat, GameColors::Orange, &player);
    StepSeconds(0.2f);
    ASSERT_EQ(boat.Owner(), &player);
    // The limit of 5 is more than the boat's two slots, so the count of missing bricks cannot be
    // what rules it out. Only its having an owner can.
    EXPECT_EQ(RaceHud::NearlyDoneRival(stages, GameColors::Red, 5), -1) << "a boat with an owner is decided";
    EXPECT_EQ(RaceHud::SailingRival(stages, GameColors::Red), 1) << "it warns as a rival sailing ahead instead";
    EXPECT_EQ(RaceHud::SailingRival(stages, GameColors::Orange), -1) << "one's own sail is no warning";
    // The jump aboard takes a second; then five seconds of sail.
    float last = 0.0f;
    // Progress may stand still between two samples, as during the jump, but it must not fall back
    // or pass 1.
    for (int second = 0; second < 6; ++second) {
        StepSeconds(1.0f);
        const float progress = RaceHud::RaceProgress(&player, stages);
        EXPECT_GE(progress, last) << second;
        EXPECT_LE(progress, 1.0f) << second;
        last = progress;
    }
    // Without this, a progress stuck at 0 would satisfy every check in the loop.
    EXPECT_GT(last, 0.5f);
    StepSeconds(2.0f);
    EXPECT_EQ(player.stageID, 1);
    // The list holds one stage, so a racer with stageID 1 is past its end and progress is full. A
    // null racer gives -1, which cannot be mistaken for a real progress from 0 to 1.
    EXPECT_EQ(RaceHud::RaceProgress(&player, stages), 1.0f);
    EXPECT_EQ(RaceHud::SailingRival(stages, GameColors::Red), -1) << "landed";
    EXPECT_EQ(RaceHud::RaceProgress(nullptr, stages), -1.0f);
    const auto names = Names(services.audio);
    EXPECT_EQ(std::count(names.begin(), names.end(), "deliver"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "sail"), 1);
}

TEST_F(FeedbackTest, PickupsRiseInPitchWithTheStackAndMutedPlaysNothing) {
    PlayerControl& player = Walker({0, 1, 0});
    Step();
    // Without gravity the loose bricks stay at the height where they are put until the player is
    // moved to them.
    scene.System<engine::PhysicsWorld>().SetGravity(glm::vec3(0.0f));
    // Frees a brick from home, sets its colour and collectible state directly instead of waiting
    // for the game to do so, then puts the player 0.3 below it. The single Step is what lets the
    // pickup happen.
    auto pick = [&](float x) {
        RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
        brick.ClearParent();
        brick.Node().SetPosition({x, 1.3f, -5});
        SetField(brick, "_brickGameColor", GameColors::Red);
        SetField(brick, "_isCollectible", true);
        player.Node().SetPosition({x, 1.0f, -5});
        Step();
    };
    // The bricks lie at x = 3, 6 and 9, and the muted one later at 12, so each move brings the
    // player to one new brick.
    for (int i = 0; i < 3; ++i) pick(3.0f * static_cast<float>(i + 1));
    std::vector<float> pitches;
    for (const auto& played : services.audio.History())
        if (played.name == "pickup") pitches.push_back(played.pitch);
    ASSERT_EQ(pitches.size(), 3u);
    // is_sorted accepts equal neighbours, so three identical pitches would pass it. Comparing the
    // first with the last demands a real rise.
    EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end()) && pitches.front() < pitches.back());

    services.SetMuted(true);
    // Emptying the history drops the three earlier pickups, so whatever is found afterwards was
    // played while muted.
    services.audio.Clear();
    pick(12.0f);
    EXPECT_TRUE(services.audio.History().empty());
    EXPECT_TRUE(services.settings.Get().mute);
}

TEST_F(FeedbackTest, ABombTicksThenBlastsAndACharacterInTheSeaSplashes) {
    PlayerControl& player = Walker({0, 1, 0});
    // The splash begins as the player's child. It has to leave that parent before the player is
    // switched off, or it would become inactive along with it.
    engine::GameObject& splash = Object("SeaSplash", {}, &player.Node());
    auto& effect = splash.AddComponent<engine::ParticleSystem>();
    SetField(player, "splashFX", &splash);
    Step();
    player.DropDown();
    StepSeconds(3.0f);
    auto names = Names(services.audio);
    // back() on an empty list is undefined, so the test stops here if nothing was played. The
    // blast being last also means that no tick follows it.
    ASSERT_FALSE(names.empty());
    EXPECT_GE(std::count(names.begin(), names.end(), "tick"), 3);
    EXPECT_EQ(names.back(), "blast");

    player.Node().SetPosition({6, -0.5f, 4});
    Step();
    EXPECT_FALSE(player.Owner().ActiveSelf());
    EXPECT_TRUE(effect.IsPlaying()) << "the splash stays in the scene when the character goes";
    // The splash takes x and z from the player but lies at height 0, not at the player's -0.5.
    EXPECT_EQ(splash.Node().Position(), glm::vec3(6, 0, 4));
    EXPECT_EQ(Names(services.audio).back(), "splash");
}

// The first level's game screen (or another level's), played as the program plays it.
class ShippedHud : public ::testing::Test {
protected:
    // The scene gets services and input before Load, so that the objects Load creates can already
    // find them.
    explicit ShippedHud(const char* file = "01-first-harbour.json")
        : types(Types()),
          level(engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / file, types)),
          services(engine::Database::InMemory()),
          scene(level.Settings()) {
        scene.Provide(&services);
        scene.Provide(&input);
        scene.Load(level.Builder());
    }
    // Static because it runs while the first member is still being initialised, before there is a
    // complete fixture to call it on.
    static engine::ComponentTypes Types() {
        engine::ComponentTypes t;
        RegisterLevelTypes(t);
        return t;
    }
    // Frames count from 1, as in the script. The full-screen button is clicked after frame 1 has
    // run, so frame 2 is the first that can follow the click. Every call starts again at 1 and
    // clicks again, so a test should call this once.
    void Play(const char* script, int frames) {
        engine::InputScript inputs = engine::InputScript::Parse(script, "script");
        for (int frame = 1; frame <= frames; ++frame) {
            input.BeginFrame();
            inputs.Apply(frame, input);
            scene.Frame(1.0f / 60.0f);
            if (frame == 1)
                for (auto* button : scene.FindComponents<engine::UIButton>())
                    if (button->fullScreen) button->Click();
        }
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto* image : scene.FindComponents<engine::UIImage>()) n += image->Owner().Name() == name;
        return n;
    }

    // The order of these members matters. The level is loaded with types and the scene is built
    // from the level's settings, so each must come after what it needs. Being last, the scene is
    // also destroyed first, while the services and input it points to still exist.
    engine::ComponentTypes types;
    engine::SceneData level;
    engine::Services services;
    engine::Input input;
    engine::Scene scene;
};

TEST_F(ShippedHud, TheGameScreenShowsTheRaceAndWhatThePlayerStillNeeds) {
    Play("", 3);
    const GameLoopManager& loop = *scene.FindComponent<GameLoopManager>();
    ASSERT_GE(loop.stages.size(), 2u);
    EXPECT_EQ(Count("Station"), static_cast<int>(loop.stages.size())) << "one station per stage";
    EXPECT_EQ(Count("Marker"), static_cast<int>(loop._characters.size())) << "one marker per racer";
    const engine::UIText* remaining = scene.Find("Canvas/GamePanel/RemainingText")->GetComponent<engine::UIText>();
    EXPECT_EQ(remaining->text, "0/6") << "nothing carried, a whole boat of six to build";
    EXPECT_FALSE(scene.Find("Canvas/GamePanel/RaceHud/RivalWarning")->ActiveSelf());
    // The whole history is compared, so the click on the full-screen button must be the only sound
    // in these three frames.
    EXPECT_EQ(Names(services.audio), std::vector<std::string>{"tap"});
    EXPECT_EQ(services.audio.Music(), engine::MusicMood::Calm) << "calm on the island while no rival is near to sailing";
    const engine::Theme& theme = *scene.FindComponent<engine::Theme>();
    EXPECT_EQ(services.audio.CurrentAmbience(), Soundtrack::AmbienceOf(theme)) << "the sea and wind of the level's place";
    EXPECT_GT(Soundtrack::AmbienceOf(theme).birds, 0.0f) << "a harbour at noon has birds";
}

// At the start every racer stands on the first station: their markers sit side by side, none
// under another.
TEST_F(ShippedHud, TheRacersMarkersAtTheStartAreAllInView) {
    Play("", 3);
    std::vector<const engine::UIImage*> rims;
    for (const auto* image : scene.FindComponents<engine::UIImage>())
        if (image->Owner().Name() == "MarkerRim" && image->Owner().ActiveInHierarchy()) rims.push_back(image);
    // Stops the test if markers are missing; with no rims the loops below would check nothing and
    // pass.
    ASSERT_EQ(rims.size(), scene.FindComponent<GameLoopManager>()->_characters.size());
    for (size_t i = 0; i < rims.size(); ++i)
        for (size_t j = i + 1; j < rims.size(); ++j) {
            // The anchor is a fraction and the offset a distance, so the anchor is scaled before
            // they are added. Anchors of 0.5 with offsets -20 and 20 give 340 and 380, and 40
            // apart is just enough for two rims 40 wide: they may touch but not overlap.
            const auto x = [](const engine::UIImage& rim) { return rim.anchor.x * 720.0f + rim.offset.x; };
            const float apart = std::fabs(x(*rims[i]) - x(*rims[j]));
            EXPECT_GE(apart, (rims[i]->size.x + rims[j]->size.x) * 0.5f) << "markers " << i << " and " << j << " overlap";
        }
}

// The first levels have a kerb along every shore; from the fifth on the shores are open.
struct OpenShoreHud : ShippedHud {
    OpenShoreHud() : ShippedHud("05-three-steps.json") {}
};

TEST_F(OpenShoreHud, AFallIntoTheSeaSplashesAndTheLossSounds) {
    // The stick goes left in frame 2, the first after the click. At 60 frames a second this plays
    // 20 seconds, which must cover the walk, the fall and the end screen.
    Play("2 stick -1 0\n", 60 * 20);
    const auto names = Names(services.audio);
    const auto splashed = std::find(names.begin(), names.end(), "splash");
    EXPECT_NE(splashed, names.end());
    // The search begins at the splash, so a loss sound heard only before it does not count.
    EXPECT_NE(std::find(splashed, names.end(), "lose"), names.end()) << "the loss sting follows the splash";
    EXPECT_EQ(std::count(names.begin(), names.end(), "cue:loss"), 1) << "the loss cue plays once over the end screen";
    EXPECT_EQ(services.audio.Music(), engine::MusicMood::Silent) << "under the cue the loop falls silent";
    engine::GameObject* splash = scene.Find("SeaSplash");
    ASSERT_NE(splash, nullptr) << "the splash is left at the scene's root";
    EXPECT_EQ(splash->Node().Position().y, 0.0f);
    EXPECT_LT(splash->Node().Position().x, -14.0f) << "where the player went in, off the west shore";
}

}  // namespace
}  // namespace gametest
