/*
 * Works out each frame where the player should go next and moves the pointers there. Build makes
 * the arrow, markers, ring and glow once, as soon as a first character exists. After that
 * FindTargets chooses the boat and bricks, UpdateGhost and UpdateReach place the two ground
 * effects, and OnLateUpdate decides which pointers show. The targets are kept in members, so other
 * code can read the same choice through the getters.
 */
#include "game/hud/Guidance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIImage.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/BrickCrate.h"
#include "game/characters/CharacterBase.h"
#include "game/core/GameColorValues.h"
#include "game/hud/RaceHud.h"
#include "game/match/GameLoopManager.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace {

constexpr float ArrowSize = 64.0f;
constexpr float MarkerSize = 56.0f;
constexpr float ReachAlpha = 0.4f;
constexpr float GlowAlpha = 0.3f;
// Under a boat's ghost, on the water, a little wider and longer than the hull.
const glm::vec3 GlowPlace{0.0f, 0.05f, 0.0f};
const glm::vec3 GlowSize{3.6f, 0.04f, 6.4f};
// Closer than this to its boat (flat, world units) the player needs no arrow.
constexpr float ArrivedDistance = 4.0f;
const glm::vec4 BricksMarkerColor{1.0f, 1.0f, 1.0f, 0.95f};

// Squared distance with height ignored. Whatever it is compared with must be squared too: the
// arrival limit of 4 is tested as 16.
float FlatDistance2(glm::vec3 a, glm::vec3 b) {
    const glm::vec2 d(a.x - b.x, a.z - b.z);
    return glm::dot(d, d);
}

// Tolerates an unset image, and calls SetActive only when the state really changes.
void Show(const engine::Ref<engine::UIImage>& image, bool shown) {
    if (image && image->Owner().ActiveSelf() != shown) image->Owner().SetActive(shown);
}

}  // namespace

// Boats with an owner are passed over. The comparison is strict, so a boat with none of this
// colour's pieces never counts as started and the first boat wins a tie. With 3 pieces on one boat
// and 5 on another, the second is returned.
Boat* Guidance::PlayerBoat(const Stage& stage, GameColors color) {
    Boat* started = nullptr;
    int most = 0;
    for (const auto& boat : stage.Boats()) {
        if (!boat || boat->Owner()) continue;
        const int placed = boat->PiecesPlaced(static_cast<int>(color));
        if (placed > most) {
            most = placed;
            started = boat.Get();
        }
    }
    return started ? started : RaceHud::BestBoat(stage, color);
}

void Guidance::Build() {
    if (!_loop) _loop = GetScene().FindComponent<GameLoopManager>();
    // Leaves built_ false, so OnLateUpdate tries again next frame until the loop and its first
    // character are there.
    if (!_loop || _loop->_characters.empty() || !_loop->_characters[0]) return;
    built_ = true;
    player_ = _loop->_characters[0];
    // Gathered once. FindTargets looks for loose bricks only through these crates.
    for (BrickCrate* crate : GetScene().FindComponents<BrickCrate>(true)) crates_.push_back(crate);
    const glm::vec4 pink = GameColorValues::Of(GameColors::Red);
    auto image = [this](const char* name, float size, glm::vec4 color) -> engine::UIImage& {
        engine::GameObject& object = GetScene().CreateObject(name, &Node());
        // Each part starts switched off, so nothing shows before OnLateUpdate has found a target
        // for it.
        object.SetActive(false);
        auto& image = object.AddComponent<engine::UIImage>();
        image.shape = engine::UIImage::Shape::Arrow;
        image.size = glm::vec2(size);
        image.color = color;
        return image;
    };
    engine::UIImage& arrow = image("BoatArrow", ArrowSize, pink);
    arrow.Follow(&player_->Node());
    arrow.worldOffset = {0.0f, 0.4f, 0.0f};
    // Copied once here, so a later change of arrowLead does not reach the arrow.
    arrow.pointAtLead = arrowLead;
    arrow_ = &arrow;
    engine::UIImage& boatMarker = image("BoatMarker", MarkerSize, pink);
    boatMarker.edgeMarker = true;
    boatMarker_ = &boatMarker;
    engine::UIImage& bricksMarker = image("BricksMarker", MarkerSize, BricksMarkerColor);
    bricksMarker.edgeMarker = true;
    bricksMarker_ = &bricksMarker;
    engine::GameObject& ring = GetScene().CreateObject("BlastReach");
    ring.SetActive(false);
    auto& renderer = ring.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::MeshKind::Cylinder;
    renderer.castShadows = false;
    // Paler than the player's pink, so the ground under it reads as lit, not as a stain.
    renderer.material.SetColor(glm::vec4(glm::mix(glm::vec3(pink), glm::vec3(1.0f), 0.45f), ReachAlpha));
    reach_ = &renderer;
    // Starts under this object. UpdateGhost moves it under the boat's preview when there is one.
    engine::GameObject& glow = GetScene().CreateObject("BoatGlow", &Node());
    glow.SetActive(false);
    auto& glowRenderer = glow.AddComponent<engine::MeshRenderer>();
    glowRenderer.mesh = engine::MeshKind::Cylinder;
    glowRenderer.castShadows = false;
    glow_ = &glowRenderer;
}

void Guidance::FindTargets() {
    CharacterBase* player = player_.Get();
    // Cleared before the checks below, so an early return leaves no target from an earlier frame.
    boat_ = nullptr;
    bricks_ = nullptr;
    looseBrick_ = nullptr;
    if (!player || !_loop || player->stageID < 0 || player->stageID >= static_cast<int>(_loop->stages.size())) return;
    const Stage* stage = _loop->stages[player->stageID].Get();
    if (!stage) return;
    boat_ = PlayerBoat(*stage, GameColors::Red);
    const glm::vec3 at = player->Node().Position();
    engine::Transform* loose = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& crate : crates_) {
        if (!crate || crate->stageID != player->stageID) continue;
        for (const auto& brick : crate->Bricks()) {
            // Loose: thrown out of its crate, landed, and in the player's colour.
            if (!brick || brick->Node().Parent() || !brick->IsCollectible() || brick->BrickGameColor() != GameColors::Red ||
                !brick->Owner().ActiveInHierarchy())
                continue;
            const float d = FlatDistance2(brick->Node().Position(), at);
            if (d < best) {
                best = d;
                loose = &brick->Node();
            }
        }
    }
    looseBrick_ = loose;
    // The crate is measured from the player, like the loose bricks, so the two distances can be
    // compared.
    engine::Transform* crate = _loop->GetClosestCrate(player->stageID, at);
    // best only means something when a loose brick was found, hence the test of loose first. A
    // crate 3 units away (9) beats a loose brick 4 away (16). On a tie the brick wins, and with no
    // crate the result is the brick or nothing.
    bricks_ = crate && (!loose || FlatDistance2(crate->Position(), at) < best) ? crate : loose;
}

// Hangs the glow under the target boat's preview, so it moves with it. With no preview it returns
// to this object and is switched off.
void Guidance::UpdateGhost() {
    if (!glow_) return;
    engine::GameObject* preview = boat_ ? boat_->Preview() : nullptr;
    engine::GameObject& glow = glow_->Owner();
    engine::Transform* holder = preview ? &preview->Node() : &Node();
    // Reparenting happens only when the target changes. The local position, scale and rotation are
    // set again each time, so the glow sits the same way under every boat.
    if (glow.Node().Parent() != holder) {
        glow.Node().SetParent(holder, false);
        glow.Node().SetLocalPosition(GlowPlace);
        glow.Node().SetLocalScale(GlowSize);
        glow.Node().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (glow.ActiveSelf() != (preview != nullptr)) glow.SetActive(preview != nullptr);
    // A slow pulse, so the boat to build catches the eye.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(Time().time) * 3.0f);
    // pulse runs from 0 to 1, so the alpha swings between 0.3 and 0.45, about once every two
    // seconds.
    glow_->material.SetColor(glm::vec4(glm::vec3(GameColorValues::Of(GameColors::Red)), GlowAlpha + 0.15f * pulse));
}

void Guidance::UpdateReach() {
    CharacterBase* player = player_.Get();
    const engine::Input* input = GetScene().Provided<engine::Input>();
    // Any push of the stick counts, however small.
    const bool held = input && glm::dot(input->Stick(), input->Stick()) > 0.0f;
    // Reset every frame, so CrateInReach turns false as soon as one of the conditions below fails.
    inReach_ = false;
    glm::vec3 drop{0.0f};
    float radius = 0.0f;
    if (player && player->Owner().ActiveInHierarchy() && held && !player->isNearBoat && player->_bomb && player->_bomb->CanDrop()) {
        // Where the bomb would land: a step ahead of the player.
        drop = player->Node().Position() + player->Node().Forward();
        radius = player->_bomb->Radius();
        // Only the crate closest to the drop point is tested: if that one is out of the blast, no
        // other can be in it. Both sides are squared, so a radius of 3 reaches crates up to 9 in
        // squared distance.
        if (engine::Transform* crate = _loop->GetClosestCrate(player->stageID, drop))
            inReach_ = FlatDistance2(crate->Position(), drop) <= radius * radius;
    }
    // Tested after inReach_ is settled, so the answer holds even without a ring to draw.
    if (!reach_) return;
    engine::GameObject& ring = reach_->Owner();
    if (ring.ActiveSelf() != inReach_) ring.SetActive(inReach_);
    if (!inReach_) return;
    ring.Node().SetPosition(drop + glm::vec3(0.0f, 0.03f, 0.0f));
    // The scale is a width, so the radius is doubled: a blast radius of 3 gives a ring 6 across.
    ring.Node().SetLocalScale(glm::vec3(radius * 2.0f, 0.04f, radius * 2.0f));
}

void Guidance::OnLateUpdate() {
    if (!built_) Build();
    // Only looked at, and nobody looks at a scene that is never drawn.
    if (!built_ || !GetScene().Settings().drawn) return;
    // Must run before UpdateGhost and the code below, which read boat_ and bricks_.
    FindTargets();
    UpdateGhost();
    UpdateReach();
    CharacterBase* player = player_.Get();
    const bool playing = player && player->Owner().ActiveInHierarchy() && !player->onBoatTrip;
    // Includes playing, so whatever needs carrying is hidden during a boat trip as well.
    const bool carrying = playing && player->_collector && player->_collector->BrickCount() > 0;
    // The boat as the player sees it: its ghost in the water, else its node at the shore.
    engine::Transform* boat = boat_ ? (boat_->Preview() ? &boat_->Preview()->Node() : &boat_->Node()) : nullptr;
    // boat is set only when FindTargets had a player, so player is not null once the first test
    // passes.
    const bool arrived = boat && FlatDistance2(boat->Position(), player->Node().Position()) < ArrivedDistance * ArrivedDistance;
    if (arrow_) arrow_->pointAt = boat;
    // The arrow shows only while there are bricks to deliver and some way left to go.
    Show(arrow_, carrying && boat && !arrived && !player->isNearBoat);
    // Follow is called only when the target differs from the one already followed.
    if (boatMarker_ && boatMarker_->worldFollow.Get() != boat) boatMarker_->Follow(boat);
    Show(boatMarker_, playing && boat);
    if (bricksMarker_ && bricksMarker_->worldFollow.Get() != bricks_.Get()) bricksMarker_->Follow(bricks_.Get());
    // Hidden while carrying, so the player is sent to bricks or to the boat with them, not both by
    // arrow and marker at once.
    Show(bricksMarker_, playing && !carrying && bricks_);
}

void Guidance::Reflect(engine::Fields& f) {
    // May be left unset: Build then searches the scene for the loop.
    f.Field("_loop", _loop);
    f.Field("arrowLead", arrowLead, {.min = 0});
}
