#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameColors.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine
class Boat;
class CharacterBase;
class GameLoopManager;
class Stage;

// How the race stands, drawn over the game screen: a bar at the top with the stages as
// stations and a marker per racer in its colour (moving along while it sails), a gauge above
// every boat someone is building with one ring per colour that has pieces on it (the player's
// own boat marked), the bricks the player carries against those its best boat still needs (the
// screens' remaining-count text), the count over the player's stack, and a pulsing edge in a
// rival's colour while that rival's boat is nearly done.
//
// It sits on an object of the game panel, so it shows during play only, and builds its images
// and labels as children of that object when it first shows. It only asks: the boats know
// their pieces and sails, the characters their stages and stacks. In a scene that is never
// drawn (a headless run) it builds its parts but leaves them as built.
class RaceHud : public engine::Component {
public:
    // Where the racers are, in stages: the stage a racer stands on, plus how far its boat has
    // come while it sails. Negative for a racer that is gone.
    static float RaceProgress(const CharacterBase* racer, const std::vector<engine::Ref<Stage>>& stages);
    // The boat the Parts' boat choice gives the colour on `stage` (its best score), and the
    // bricks of that colour it still needs; none (and 0) when the stage has no free boat.
    static Boat* BestBoat(const Stage& stage, GameColors color);
    static int BricksNeeded(const Boat& boat, GameColors color);
    // The rival colour whose free boat is closest to done with at most `piecesLeft` slots
    // still empty, or -1 when there is none.
    static int NearlyDoneRival(const std::vector<engine::Ref<Stage>>& stages, GameColors player, int piecesLeft);
    // The colour of a rival whose boat is taking it to the next stage, or -1.
    static int SailingRival(const std::vector<engine::Ref<Stage>>& stages, GameColors player);

    void OnStart() override;
    void OnLateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    struct Racer {
        engine::Ref<CharacterBase> character;
        GameColors color = GameColors::Gray;
        bool isPlayer = false;
        engine::Ref<engine::UIImage> marker;
        engine::Ref<engine::UIImage> rim;
    };
    struct Gauge {
        engine::Ref<Boat> boat;
        std::array<engine::Ref<engine::UIImage>, 3> back;
        std::array<engine::Ref<engine::UIImage>, 3> fill;
        std::array<engine::Ref<engine::UIText>, 3> count;
        std::array<int, 3> shown{-1, -1, -1};
        engine::Ref<engine::UIImage> mine;  // the ring that marks the player's boat
    };

    void Build();
    void BuildBar();
    void BuildGauge(Boat& boat);
    void UpdateBar();
    void UpdateGauges();
    void UpdateCounts();
    void UpdateWarning();
    engine::UIImage& Image(const char* name, engine::Transform* parent = nullptr);
    engine::UIText& Label(const char* name, engine::Transform* parent = nullptr);
    // Points from the bar's centre, so the bar keeps its look on a screen of any shape.
    float StationX(float progress) const;

    engine::Ref<GameLoopManager> _loop;
    glm::vec2 barAnchor{0.5f, 0.035f};
    float barWidth = 460.0f;
    int warnPiecesLeft = 3;
    glm::vec3 gaugeOffset{0.0f, 2.6f, 4.0f};  // world units from a boat, over its model in the water
    float gaugeSpacing = 1.5f;    // world units between the rings of one boat

    bool built_ = false;
    std::vector<Racer> racers_;
    std::vector<Gauge> gauges_;
    engine::Ref<CharacterBase> player_;
    engine::Ref<engine::UIText> stackCount_;
    std::array<engine::Ref<engine::UIImage>, 4> edges_;
    engine::Ref<engine::UIText> warning_;
    int shownCarried_ = -1;
    int shownNeeded_ = -1;
    int shownStack_ = -1;
    int warnColor_ = -2;
    bool warnSailing_ = false;
};
