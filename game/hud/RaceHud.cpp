/*
 * Draws the state of the race over the game: a bar with a marker for each racer, gauges over the
 * boats, the player's brick count and a warning about rivals. The static functions work out
 * progress, best boat and dangerous rivals from the stages and boats alone. OnStart builds all the
 * parts once, and OnLateUpdate then only moves, fills, recolours and switches them. Texts are
 * rewritten only when their value changes, by comparing it with the last one shown.
 */
#include "game/hud/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/bricks/BrickCollecter.h"
#include "game/core/Messages.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/PlayerControl.h"
#include "game/core/GameColorValues.h"
#include "game/hud/Guidance.h"
#include "game/match/GameLoopManager.h"
#include "game/match/UIManager.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace {

const glm::vec4 Shade{0.06f, 0.09f, 0.2f, 0.55f};
const glm::vec4 Ink{0.06f, 0.08f, 0.18f, 0.9f};
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float BarHeight = 46.0f;
constexpr float StationSize = 28.0f;
constexpr float MarkerSize = 22.0f;
constexpr float PlayerMarkerSize = 28.0f;
// Racers on the same spot are spread this far apart, in points, so each stays whole in view:
// a little more than the player's rimmed marker.
constexpr float MarkerSpread = PlayerMarkerSize + 10.0f;
constexpr float GaugeSize = 46.0f;
constexpr float EdgeThickness = 34.0f;
// Edges are long enough for any screen shape; the screen clips them.
constexpr float EdgeLength = 4000.0f;
constexpr float PulsesPerSecond = 1.6f;

glm::vec4 WithAlpha(glm::vec4 c, float a) {
    c.a = a;
    return c;
}

}  // namespace

// Progress is the stage number plus the part of the crossing done: stage 1 with a quarter sailed
// gives 1.25. A racer that is not sailing stands on its whole number. A missing racer gives -1,
// which UpdateBar takes as a sign to hide the marker.
float RaceHud::RaceProgress(const CharacterBase* racer, const std::vector<engine::Ref<Stage>>& stages) {
    if (!racer) return -1.0f;
    for (const auto& stage : stages) {
        if (!stage) continue;
        for (const auto& boat : stage->Boats())
            if (boat && boat->Owner() == racer && boat->SailProgress() >= 0.0f)
                return static_cast<float>(racer->stageID) + boat->SailProgress();
    }
    return static_cast<float>(racer->stageID);
}

// Picks the free boat needing the fewest bricks of this colour. Equal needs are settled by the
// higher success rate, and if that is equal too the earlier boat stays. Returns null when every
// boat has an owner.
Boat* RaceHud::BestBoat(const Stage& stage, GameColors color) {
    Boat* best = nullptr;
    for (const auto& boat : stage.Boats()) {
        if (!boat || boat->Owner()) continue;
        if (!best || BricksNeeded(*boat, color) < BricksNeeded(*best, color) ||
            (BricksNeeded(*boat, color) == BricksNeeded(*best, color) &&
             boat->GetSuccessRate(static_cast<int>(color)) > best->GetSuccessRate(static_cast<int>(color))))
            best = boat.Get();
    }
    return best;
}

// Only this colour's pieces count, so a rival's pieces do not bring the boat nearer to done. With
// 10 slots and 7 pieces placed the answer is 3, and it never goes below 0.
int RaceHud::BricksNeeded(const Boat& boat, GameColors color) {
    return std::max(0, boat.SlotCount() - boat.PiecesPlaced(static_cast<int>(color)));
}

int RaceHud::NearlyDoneRival(const std::vector<engine::Ref<Stage>>& stages, GameColors player, int piecesLeft) {
    // Starting one above the limit lets the strict comparison accept exactly piecesLeft. With a
    // limit of 3, a rival 3 short is taken, another 3 short does not replace it, and one 1 short
    // does.
    int rival = -1, fewest = piecesLeft + 1;
    for (const auto& stage : stages) {
        if (!stage) continue;
        for (const auto& boat : stage->Boats()) {
            // A boat without slots would need 0 bricks and look finished, so it is left out.
            if (!boat || boat->Owner() || boat->SlotCount() <= 0) continue;
            for (int k = 0; k < 3; ++k) {
                // Colours 0 to 2 are the racing ones. A colour with nothing placed is skipped, or
                // a small boat could raise the warning before anyone had started on it.
                if (k == static_cast<int>(player) || boat->PiecesPlaced(k) == 0) continue;
                const int left = BricksNeeded(*boat, static_cast<GameColors>(k));
                if (left < fewest) {
                    fewest = left;
                    rival = k;
                }
            }
        }
    }
    return rival;
}

// Returns the colour of the first sailing rival in stage and boat order, not the one farthest
// ahead, or -1 when there is none. The player's own boat does not end the search.
int RaceHud::SailingRival(const std::vector<engine::Ref<Stage>>& stages, GameColors player) {
    for (const auto& stage : stages) {
        if (!stage) continue;
        for (const auto& boat : stage->Boats()) {
            // A boat with an owner that is still switched on has not landed yet.
            if (!boat || !boat->Owner() || !boat->Enabled() || !boat->Owner()->_collector) continue;
            const GameColors color = boat->Owner()->_collector->PlayerGameColor();
            if (color != player) return static_cast<int>(color);
        }
    }
    return -1;
}

void RaceHud::OnStart() {
    if (!_loop) _loop = GetScene().FindComponent<GameLoopManager>();
    // Without a loop Build does nothing and built_ stays false, so OnLateUpdate returns early too.
    Build();
}

// A null parent means this object itself; Label works the same way.
engine::UIImage& RaceHud::Image(const char* name, engine::Transform* parent) {
    engine::GameObject& object = GetScene().CreateObject(name, parent ? parent : &Node());
    return object.AddComponent<engine::UIImage>();
}

engine::UIText& RaceHud::Label(const char* name, engine::Transform* parent) {
    engine::GameObject& object = GetScene().CreateObject(name, parent ? parent : &Node());
    return object.AddComponent<engine::UIText>();
}

// Gives an offset from the bar's centre. The inset keeps the end stations inside the rounded ends.
// With a width of 400 and 5 stations the span is 354, so progress 0, 2 and 4 land at -177, 0 and
// 177. Progress outside the stages is held at the ends, and a single station sits in the middle.
float RaceHud::StationX(float progress) const {
    const int stations = _loop ? static_cast<int>(_loop->stages.size()) : 1;
    const float inset = BarHeight * 0.5f;
    const float span = barWidth - 2.0f * inset;
    const float t = stations > 1 ? std::clamp(progress / static_cast<float>(stations - 1), 0.0f, 1.0f) : 0.5f;
    return -barWidth * 0.5f + inset + span * t;
}

void RaceHud::Build() {
    if (built_ || !_loop) return;
    built_ = true;
    // Gauges first: drawn under the bar and the warning.
    for (const auto& stage : _loop->stages)
        if (stage)
            for (const auto& boat : stage->Boats())
                if (boat) BuildGauge(*boat);
    BuildBar();

    stackCount_ = &Label("StackCount");
    stackCount_->fontSize = 30.0f;
    stackCount_->worldOffset = glm::vec3(0.0f, 0.75f, 0.0f);

    // The four edges and the text share this holder, so one switch shows or hides the whole
    // warning.
    engine::Transform& edges = GetScene().CreateObject("RivalWarning", &Node()).Node();
    const glm::vec2 anchors[4] = {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}};
    // Each strip is centred on the screen's border, so half of it falls outside. Doubling the
    // thickness leaves EdgeThickness in view.
    const glm::vec2 sizes[4] = {{EdgeLength, 2 * EdgeThickness}, {EdgeLength, 2 * EdgeThickness},
                                {2 * EdgeThickness, EdgeLength}, {2 * EdgeThickness, EdgeLength}};
    for (int i = 0; i < 4; ++i) {
        engine::UIImage& edge = Image("Edge", &edges);
        edge.anchor = anchors[i];
        edge.size = sizes[i];
        edges_[i] = &edge;
    }
    warning_ = &Label("WarningText", &edges);
    warning_->fontSize = 34.0f;
    warning_->anchor = {0.5f, 0.0f};
    warning_->offset = {0.0f, 198.0f};
    edges.Owner().SetActive(false);
}

// Parts are created from back to front: the bar, the track, the stations, then the markers.
void RaceHud::BuildBar() {
    engine::Transform& bar = GetScene().CreateObject("RaceBar", &Node()).Node();
    engine::UIImage& back = Image("Back", &bar);
    back.anchor = barAnchor;
    back.size = {barWidth, BarHeight};
    back.cornerRadius = BarHeight * 0.5f;
    back.color = Shade;
    const int stations = static_cast<int>(_loop->stages.size());
    // A track needs two ends; with a single station its length would be 0.
    if (stations > 1) {
        engine::UIImage& track = Image("Track", &bar);
        track.anchor = barAnchor;
        track.offset = {(StationX(0) + StationX(static_cast<float>(stations - 1))) * 0.5f, 0.0f};
        track.size = {StationX(static_cast<float>(stations - 1)) - StationX(0), 6.0f};
        track.cornerRadius = 3.0f;
        track.color = WithAlpha(White, 0.55f);
    }
    for (int s = 0; s < stations; ++s) {
        // The last stage, the goal, is a bigger, gold station.
        const bool goal = s == stations - 1;
        engine::UIImage& station = Image("Station", &bar);
        station.shape = engine::UIImage::Shape::Circle;
        station.anchor = barAnchor;
        station.offset = {StationX(static_cast<float>(s)), 0.0f};
        station.size = glm::vec2(goal ? StationSize * 1.25f : StationSize);
        station.color = goal ? glm::vec4(1.0f, 0.84f, 0.3f, 1.0f) : glm::vec4(0.92f, 0.95f, 1.0f, 1.0f);
    }
    // The player's marker last, so it is drawn on top.
    std::vector<CharacterBase*> order;
    for (const auto& c : _loop->_characters)
        if (c) order.push_back(c.Get());
    // The stable form keeps the rivals in the order the loop lists them.
    std::stable_partition(order.begin(), order.end(), [](CharacterBase* c) { return !dynamic_cast<PlayerControl*>(c); });
    for (CharacterBase* c : order) {
        Racer racer;
        racer.character = c;
        racer.isPlayer = dynamic_cast<PlayerControl*>(c) != nullptr;
        // Gray stands in when a racer has no collector to take a colour from.
        racer.color = c->_collector ? c->_collector->PlayerGameColor() : GameColors::Gray;
        const float size = racer.isPlayer ? PlayerMarkerSize : MarkerSize;
        engine::UIImage& rim = Image("MarkerRim", &bar);
        rim.shape = engine::UIImage::Shape::Circle;
        // Eight points wider than the marker and created before it, so a border of 4 shows all
        // round.
        rim.size = glm::vec2(size + 8.0f);
        rim.color = racer.isPlayer ? White : Ink;
        engine::UIImage& marker = Image("Marker", &bar);
        marker.shape = engine::UIImage::Shape::Circle;
        marker.size = glm::vec2(size);
        marker.color = GameColorValues::UiShade(racer.color);
        racer.rim = &rim;
        racer.marker = &marker;
        // The gauges and counts read the player from here. If no racer has a PlayerControl it
        // stays empty and they treat the player as carrying nothing.
        if (racer.isPlayer) player_ = c;
        racers_.push_back(racer);
    }
}

// Makes one set of parts per racing colour, 0 to 2, since several colours can have pieces on the
// same boat. The sizes nest: the player's ring is 68 across, the colour ring 46 and the filled
// disc 34. UpdateGauges decides which are seen.
void RaceHud::BuildGauge(Boat& boat) {
    Gauge gauge;
    gauge.boat = &boat;
    engine::Transform& holder = GetScene().CreateObject("BoatGauge", &Node()).Node();
    engine::UIImage& mine = Image("Mine", &holder);
    mine.shape = engine::UIImage::Shape::Ring;
    mine.fillMethod = engine::UIImage::FillMethod::Radial;
    mine.size = glm::vec2(GaugeSize + 22.0f);
    mine.color = White;
    // Every part follows the boat's node, so only its world offset has to be set each frame.
    mine.Follow(&boat.Node());
    gauge.mine = &mine;
    for (int k = 0; k < 3; ++k) {
        engine::UIImage& back = Image("Back", &holder);
        back.shape = engine::UIImage::Shape::Ring;
        back.size = glm::vec2(GaugeSize);
        back.color = GameColorValues::UiShade(static_cast<GameColors>(k));
        back.Follow(&boat.Node());
        engine::UIImage& fill = Image("Fill", &holder);
        fill.shape = engine::UIImage::Shape::Circle;
        fill.fillMethod = engine::UIImage::FillMethod::Radial;
        fill.size = glm::vec2(GaugeSize - 12.0f);
        fill.color = GameColorValues::UiShade(static_cast<GameColors>(k));
        fill.Follow(&boat.Node());
        engine::UIText& count = Label("Count", &holder);
        count.fontSize = 22.0f;
        count.Follow(&boat.Node());
        gauge.back[k] = &back;
        gauge.fill[k] = &fill;
        gauge.count[k] = &count;
    }
    gauges_.push_back(gauge);
}

void RaceHud::OnLateUpdate() {
    // All of it is only looked at, and nobody looks at a scene that is never drawn.
    if (!built_ || !GetScene().Settings().drawn) return;
    UpdateBar();
    UpdateGauges();
    UpdateCounts();
    UpdateWarning();
}

void RaceHud::UpdateBar() {
    // Racers at the same spot are spread around it.
    std::array<float, 8> progress{};
    // The array holds eight values, so racers past the eighth are not updated.
    const int n = std::min<int>(static_cast<int>(racers_.size()), static_cast<int>(progress.size()));
    for (int i = 0; i < n; ++i) progress[i] = RaceProgress(racers_[i].character.Get(), _loop->stages);
    for (int i = 0; i < n; ++i) {
        Racer& r = racers_[i];
        if (!r.marker || !r.rim) continue;
        const bool shown = progress[i] >= 0.0f;
        r.marker->Owner().SetActive(shown);
        r.rim->Owner().SetActive(shown);
        if (!shown) continue;
        // same counts the racers within 0.05 of this one, itself included; before counts those of
        // them earlier in the list.
        int same = 0, before = 0;
        for (int j = 0; j < n; ++j)
            if (progress[j] >= 0.0f && std::fabs(progress[j] - progress[i]) < 0.05f) {
                ++same;
                before += j < i;
            }
        // Centres the group on its true place. Three racers together have before 0, 1 and 2,
        // giving shifts of -38, 0 and 38; two get -19 and 19; one alone is not shifted.
        const float x = StationX(progress[i]) + (static_cast<float>(before) - 0.5f * static_cast<float>(same - 1)) * MarkerSpread;
        r.marker->anchor = r.rim->anchor = barAnchor;
        r.marker->offset = r.rim->offset = {x, 0.0f};
    }
}

// Goes over the colours twice for each boat: first to count the gauges that will show, then to
// place them, because centring the row needs the total.
void RaceHud::UpdateGauges() {
    // The number of GameColors::Red, the player's colour.
    const int playerColor = 0;
    // The player's boat, the one the guidance points to: its ring is a bar of the pieces
    // placed and the bricks carried against the boat's total.
    CharacterBase* player = player_.Get();
    const int carried = player && player->_collector ? player->_collector->BrickCount() : 0;
    Boat* playerBoat = nullptr;
    if (player && player->stageID >= 0 && player->stageID < static_cast<int>(_loop->stages.size()))
        if (const Stage* stage = _loop->stages[player->stageID].Get()) playerBoat = Guidance::PlayerBoat(*stage, GameColors::Red);
    for (Gauge& g : gauges_) {
        Boat* boat = g.boat.Get();
        // A boat that has sailed, or is being sailed, needs no gauge.
        const bool building = boat && !boat->Owner() && boat->Enabled();
        const bool mine = building && boat == playerBoat;
        std::array<bool, 3> has{};
        int groups = 0;
        for (int k = 0; k < 3; ++k) {
            // The player's gauge also appears on its target boat when nothing is placed yet but
            // bricks are carried. building comes first, so a null boat is never asked for its
            // pieces.
            has[k] = building && (boat->PiecesPlaced(k) > 0 || (k == playerColor && mine && carried > 0));
            groups += has[k];
        }
        int slot = 0;
        for (int k = 0; k < 3; ++k) {
            if (!g.back[k] || !g.fill[k] || !g.count[k]) continue;
            g.back[k]->Owner().SetActive(has[k]);
            g.fill[k]->Owner().SetActive(has[k]);
            g.count[k]->Owner().SetActive(has[k]);
            if (!has[k]) continue;
            // slot advances only for colours that show, so hidden ones leave no gap. With a
            // spacing of 2, two gauges stand at -1 and 1, and three at -2, 0 and 2.
            const float x = (static_cast<float>(slot++) - 0.5f * static_cast<float>(groups - 1)) * gaugeSpacing;
            // Over the boat's model whichever way the boat faces; the rings side by side across
            // the screen.
            const glm::vec3 offset = boat->Node().Rotation() * gaugeOffset + glm::vec3(x, 0.0f, 0.0f);
            g.back[k]->worldOffset = offset;
            g.fill[k]->worldOffset = offset;
            g.count[k]->worldOffset = offset;
            const int placed = boat->PiecesPlaced(k);
            // The total is at least 1, which avoids dividing by zero on a boat without slots.
            g.fill[k]->fillAmount = std::clamp(static_cast<float>(placed) / static_cast<float>(std::max(1, boat->SlotCount())), 0.0f, 1.0f);
            // The text is set only when the number has changed.
            if (placed != g.shown[k]) {
                g.shown[k] = placed;
                g.count[k]->SetText(std::to_string(placed));
            }
            // The player's ring takes the same offset as its colour's gauge, so it goes round it.
            if (k == playerColor && g.mine) g.mine->worldOffset = offset;
        }
        if (g.mine) {
            // The ring needs a gauge to surround, so it stays hidden on the target boat until a
            // brick is placed or carried.
            g.mine->Owner().SetActive(mine && has[playerColor]);
            if (mine)
                g.mine->fillAmount = std::clamp(static_cast<float>(boat->PiecesPlaced(playerColor) + carried) /
                                                    static_cast<float>(std::max(1, boat->SlotCount())),
                                                0.0f, 1.0f);
        }
    }
}

// Keeps two readouts: carried and needed in the UIManager, and the number riding on the player's
// stack. Needed comes from the free boat BestBoat chooses, and is 0 when there is none.
void RaceHud::UpdateCounts() {
    CharacterBase* player = player_.Get();
    const int carried = player && player->_collector ? player->_collector->BrickCount() : 0;
    int needed = 0;
    if (player && _loop && player->stageID >= 0 && player->stageID < static_cast<int>(_loop->stages.size()))
        if (Stage* stage = _loop->stages[player->stageID].Get())
            if (Boat* best = BestBoat(*stage, GameColors::Red)) needed = BricksNeeded(*best, GameColors::Red);
    // Aboard its own boat the player needs nothing more for this stage.
    if (player && _loop)
        for (const auto& stage : _loop->stages)
            if (stage)
                for (const auto& boat : stage->Boats())
                    if (boat && boat->Owner() == player && boat->Enabled()) needed = 0;
    // The manager is part of the test, so the values are not marked as shown until there is one to
    // show them. They are tried again next frame.
    if ((carried != shownCarried_ || needed != shownNeeded_) && UIManager::instance) {
        shownCarried_ = carried;
        shownNeeded_ = needed;
        UIManager::instance->SetRemainingText(carried, needed);
    }
    if (!stackCount_) return;
    // Over the top brick, so the number rides on the stack as it grows.
    engine::Transform* container = player && player->_collector ? player->_collector->BrickContainer() : nullptr;
    // The container's last child is taken as the top brick. An empty stack gives null, which hides
    // the number below.
    engine::Transform* top = container && !container->Children().empty() ? container->Children().back() : nullptr;
    if (top != stackCount_->worldFollow.Get()) stackCount_->Follow(top);
    stackCount_->Owner().SetActive(top != nullptr);
    // Has its own last value, because the pair above may wait for the UIManager while this label
    // does not.
    if (carried != shownStack_) {
        shownStack_ = carried;
        stackCount_->SetText(std::to_string(carried));
    }
}

// Warns of one rival at a time. A rival already sailing comes before one that is nearly done,
// however few pieces the latter lacks.
void RaceHud::UpdateWarning() {
    if (!edges_[0]) return;
    const int sailing = SailingRival(_loop->stages, GameColors::Red);
    const int rival = sailing >= 0 ? sailing : NearlyDoneRival(_loop->stages, GameColors::Red, warnPiecesLeft);
    engine::GameObject& holder = edges_[0]->Node().Parent()->Owner();
    // Both values are compared, because the same rival can go from nearly done to sailing, which
    // needs a new text but no new colour.
    if (rival != warnColor_ || (sailing >= 0) != warnSailing_) {
        warnColor_ = rival;
        warnSailing_ = sailing >= 0;
        holder.SetActive(rival >= 0);
        if (rival >= 0 && warning_)
            warning_->SetText(Text(warnSailing_ ? Message::SailingAhead : Message::AboutToSail,
                                   ColorName(static_cast<GameColors>(rival))));
    }
    if (rival < 0) return;
    // One full turn of the sine per pulse, 1.6 pulses a second. The result lies between 0 and 1,
    // so the edges' alpha swings from 0.4 to 0.85 and never fades out.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(Time().time) * PulsesPerSecond * 6.2831853f);
    const glm::vec4 color = GameColorValues::UiShade(static_cast<GameColors>(rival));
    for (const auto& edge : edges_)
        if (edge) edge->color = WithAlpha(color, 0.4f + 0.45f * pulse);
    // The text keeps full alpha, so it stays readable while the edges pulse.
    if (warning_) warning_->color = WithAlpha(color, 1.0f);
}

void RaceHud::Reflect(engine::Fields& f) {
    f.Field("_loop", _loop);
    // The bar, track and stations take the anchor and width once, in BuildBar, while the markers
    // read them every frame. Both should be set before OnStart for the parts to line up.
    f.Field("barAnchor", barAnchor);
    f.Field("barWidth", barWidth, {.min = 1});
    // At 0 the warning about a rival soon to sail comes only when its boat lacks no pieces.
    f.Field("warnPiecesLeft", warnPiecesLeft, {.min = 0});
    f.Field("gaugeOffset", gaugeOffset);
    f.Field("gaugeSpacing", gaugeSpacing, {.min = 0});
}
