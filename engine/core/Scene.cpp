/*
 * Keeps a scene's objects and components from creation to release and drives them through the
 * frame. A component waits in added_ until a frame merges it into updateOrder_, from which the two
 * step lists are filled with the live ones. These lists hold raw pointers, so destroying has two
 * stages: callbacks run and the component is marked at once, while its memory goes in
 * FreeDestroyed, after the pointers are dropped. A reload asked for inside a frame or a hold is
 * only noted and runs later.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {
// StepList::Insert searches with this same order, so the lists must stay sorted by it.
bool ByExecutionOrder(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->CreationIndex() < b->CreationIndex();
}
}  // namespace

Scene::Scene(SceneSettings settings) : settings_(settings), random_(settings.seed), routines_(clock_) {
    clock_.fixedDelta = settings.fixedDelta;
}

Scene::~Scene() { DestroyEverything(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    if (parent) o.Node().SetParent(parent, false);
    return o;
}

// The component counts for FindComponents from here on, before its OnCreate has run, since the
// raised contentVersion_ makes the type lists build again.
Component& Scene::AttachPending(GameObject& object, std::unique_ptr<Component> component, int executionOrder) {
    Component& c = *component;
    c.owner_ = &object;
    c.executionOrder_ = executionOrder;
    c.creationIndex_ = nextCreationIndex_++;
    c.typeIndex_ = detail::ComponentTypeIndex(typeid(c));
    object.components_.push_back(std::move(component));
    ++contentVersion_;
    added_.push_back(&c);
    return c;
}

void Scene::RunCreation(Component& c) {
    if (c.created_ || !c.Alive()) return;
    // Set before the call, so a nested RunCreation does nothing. OnCreate may also destroy,
    // disable or deactivate the component, hence the full test after it.
    c.created_ = true;
    c.OnCreate();
    if (c.Alive() && c.enabled_ && !c.live_ && c.owner_->ActiveInHierarchy()) {
        c.live_ = true;
        NoteLive(c);
        c.OnEnable();
    }
}

void Scene::DestroyComponent(Component& c) {
    if (!c.Alive()) return;
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    // Comes after OnDisable, so routines started there are stopped too. The component is marked
    // destroyed only at the end and still counts as alive in both callbacks.
    routines_.StopAll(c);
    if (c.created_) c.OnDestroy();
    c.MarkDestroyed();
    anyDestroyed_ = true;
    ++contentVersion_;
}

void Scene::Destroy(Component& component) { DestroyComponent(component); }

void Scene::DestroyOne(GameObject& o) {
    o.Node().ForEachChildAsNow([this](Transform& child) {
        if (child.Owner().Alive()) DestroyOne(child.Owner());
    });
    // By index with the size read again: a callback may attach a component, which can move the
    // vector, and the newcomer is then destroyed as well.
    for (size_t i = 0; i < o.components_.size(); ++i) DestroyComponent(*o.components_[i]);
    o.Destroyed();
}

void Scene::Destroy(GameObject& object) {
    if (!object.Alive()) return;
    DestroyOne(object);
    object.Node().DetachFromParent();
    anyDestroyed_ = true;
}

void Scene::Load(Builder builder) {
    DestroyEverything();
    builder_ = std::move(builder);
    if (builder_) builder_(*this);
    for (auto& system : systems_) system->OnSceneLoaded();
}

Scene::Hold::~Hold() noexcept(false) {
    // While an error unwinds through the held call, it is not the moment to build a level.
    const bool unwinding = std::uncaught_exceptions() > unwinding_;
    if (--scene_.holds_ == 0 && scene_.reloadRequested_ && !scene_.inFrame_ && !unwinding) scene_.Reload();
}

void Scene::Reload() {
    if (inFrame_ || holds_ > 0) {
        reloadRequested_ = true;
        return;
    }
    // Cleared before loading; otherwise a hold ending inside the builder would find the request
    // still set and start another reload.
    reloadRequested_ = false;
    Builder builder = builder_;
    Load(std::move(builder));
}

// Systems go last, so component callbacks and destructors can still reach them. The clock, the
// random state and the creation index are not reset and carry on across a reload.
void Scene::DestroyEverything() {
    routines_.StopEverything();
    for (auto& o : objects_)
        if (o->Alive() && !o->Node().Parent()) Destroy(*o);
    FreeDestroyed();
    systemByType_.clear();
    systems_.clear();
    fixedAccumulator_ = 0.0;
}

// The order matters: the test for dead reads the component, so the raw pointer lists are purged
// while the components still exist, then the components go, then the objects.
void Scene::FreeDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    auto dead = [](const Component* c) { return !c->Alive(); };
    std::erase_if(updateOrder_, dead);
    std::erase_if(updaters_.items, dead);
    std::erase_if(lateUpdaters_.items, dead);
    stepListsDirty_ = true;
    std::erase_if(added_, dead);
    std::erase_if(wentLive_, dead);
    for (auto& o : objects_)
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->Alive(); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->Alive(); });
}

void Scene::MergeAdded() {
    if (added_.empty()) return;
    for (Component* c : added_)
        if (c->Alive()) updateOrder_.push_back(c);
    added_.clear();
    stepListsDirty_ = true;
    // Creation indexes are unique, so the order is total and an in-place sort keeps ties as created.
    std::sort(updateOrder_.begin(), updateOrder_.end(), ByExecutionOrder);
}

void Scene::RebuildStepLists() {
    stepListsDirty_ = false;
    // A new build number makes the marks of older builds stale. A listed component that is
    // switched off and on again still carries the current number, so NoteLive does not insert it
    // twice.
    ++stepListsBuild_;
    updaters_.items.clear();
    lateUpdaters_.items.clear();
    for (Component* c : updateOrder_) {
        if (!c->live_) continue;
        if (!c->noUpdate_) {
            updaters_.items.push_back(c);
            c->updateListedIn_ = stepListsBuild_;
        }
        if (!c->noLateUpdate_) {
            lateUpdaters_.items.push_back(c);
            c->lateListedIn_ = stepListsBuild_;
        }
    }
}

void Scene::StepList::Insert(Component& c) {
    const auto at = std::lower_bound(items.begin(), items.end(), &c, ByExecutionOrder);
    const size_t index = static_cast<size_t>(at - items.begin());
    items.insert(at, &c);
    // Keeps running on the same component: with running at 2, an insert at 1 moves it to 3, and
    // without the step it would run twice. An insert at 3 leaves running alone and is reached
    // next.
    if (running != SIZE_MAX && index <= running) ++running;
}

void Scene::NoteLive(Component& c) {
    if (!c.started_) wentLive_.push_back(&c);
    // Between frames, lists due to be built again are left alone (a level's load adds hundreds).
    if (stepListsDirty_ && !inFrame_) return;
    if (!c.noUpdate_ && c.updateListedIn_ != stepListsBuild_) {
        c.updateListedIn_ = stepListsBuild_;
        updaters_.Insert(c);
    }
    if (!c.noLateUpdate_ && c.lateListedIn_ != stepListsBuild_) {
        c.lateListedIn_ = stepListsBuild_;
        lateUpdaters_.Insert(c);
    }
}

void Scene::RunStarts() {
    auto eligible = [](const Component* c) { return c->Alive() && !c->started_ && c->live_; };
    // First-frame steps may create objects whose own first-frame steps then run in this frame.
    while (!wentLive_.empty()) {
        startBatch_.clear();
        for (Component* c : wentLive_)
            if (eligible(c)) startBatch_.push_back(c);
        // What is not live now waits until it goes live again, which lists it again.
        wentLive_.clear();
        // Creation indexes make the order total, so a component listed twice sits twice in a row.
        std::sort(startBatch_.begin(), startBatch_.end(), ByExecutionOrder);
        // Tested again because an earlier OnStart may have destroyed or deactivated this one, and
        // because started_ skips the second of two equal entries.
        for (Component* c : startBatch_)
            if (eligible(c)) {
                c->started_ = true;
                c->OnStart();
            }
    }
}

void Scene::Frame(float dt) {
    inFrame_ = true;
    // Raised first, so a wait begun between frames belongs to the frame before and can end in this
    // frame's routine pass.
    ++clock_.frame;
    clock_.unscaledDelta = dt;
    const float frameDelta = dt * clock_.timeScale;
    clock_.time += frameDelta;

    fixedAccumulator_ += frameDelta;
    int steps = 0;
    // The tolerance absorbs rounding: a frame of 0.05 s at 1/60 s per step leaves about 2e-9 too
    // little for the third step, which runs nevertheless.
    while (fixedAccumulator_ >= clock_.fixedDelta - 1e-7 && steps < settings_.maxFixedStepsPerFrame) {
        clock_.delta = clock_.fixedDelta;
        // By index, since a step may ask for a system that does not exist yet and System() then
        // appends it to this vector.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(clock_.fixedDelta);
        fixedAccumulator_ -= clock_.fixedDelta;
        ++steps;
    }
    // Drops time that cannot be caught up: a 0.5 s frame at the default settings runs 8 steps,
    // leaving about 0.367 s, which is cut to one step's worth.
    if (steps == settings_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, clock_.fixedDelta);
    clock_.delta = frameDelta;

    RunStarts();
    // After RunStarts, so components added by a first-frame step are merged now and get their
    // per-frame step in this frame.
    MergeAdded();
    // Components added from here on wait for the next frame's merge.
    if (stepListsDirty_) RebuildStepLists();
    // The lists are built again only at the next frame's start (a step may destroy or add
    // components); one going live meanwhile joins them at its place.
    // Flags first: they sit in the component, its lifetime elsewhere (a destroyed one is not live).
    for (updaters_.running = 0; updaters_.running < updaters_.items.size(); ++updaters_.running)
        if (Component* c = updaters_.items[updaters_.running]; c->live_ && c->started_ && c->Alive()) {
            c->OnUpdate();
            // If noUpdate_ is set after the call, the next frame's build leaves the component out.
            stepListsDirty_ |= c->noUpdate_;
        }
    updaters_.running = SIZE_MAX;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(frameDelta);
    routines_.RunFramePass();
    for (lateUpdaters_.running = 0; lateUpdaters_.running < lateUpdaters_.items.size(); ++lateUpdaters_.running)
        if (Component* c = lateUpdaters_.items[lateUpdaters_.running]; c->live_ && c->started_ && c->Alive()) {
            c->OnLateUpdate();
            stepListsDirty_ |= c->noLateUpdate_;
        }
    lateUpdaters_.running = SIZE_MAX;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    routines_.RunEndOfFramePass();

    FreeDestroyed();
    // Must be cleared before Reload, which would otherwise just note the request again. With a
    // hold around the frame, the reload is left to the hold's end.
    inFrame_ = false;
    if (reloadRequested_ && holds_ == 0) Reload();
}

// Inactive components are told too, provided their OnCreate has run.
void Scene::Quit() {
    for (auto& o : objects_)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->Alive() && o->components_[i]->created_) o->components_[i]->OnApplicationQuit();
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o->Alive() && !o->Node().Parent()) roots.push_back(o.get());
    return roots;
}

// Takes the first match at each level and does not go back: with two roots named "a", "a/b" is
// looked up only under the earlier one. An empty path gives nullptr, and "a/" finds the same
// object as "a".
GameObject* Scene::Find(std::string_view path) const {
    GameObject* current = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        if (!current) {
            for (const auto& o : objects_)
                if (o->Alive() && !o->Node().Parent() && o->Name() == name) {
                    next = o.get();
                    break;
                }
        } else {
            for (Transform* child : current->Node().Children())
                if (child->Owner().Alive() && child->Owner().Name() == name) {
                    next = &child->Owner();
                    break;
                }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

// Destroyed objects still waiting to be freed are not counted.
size_t Scene::ObjectCount() const {
    return std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->Alive(); });
}

}  // namespace engine
