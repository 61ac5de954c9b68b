#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneSystem.h"

namespace engine {

struct SceneSettings {
    // A physics step from a millisecond to a tenth of a second: anything outside is not a
    // game's physics.
    static constexpr float MinFixedDelta = 0.001f;
    static constexpr float MaxFixedDelta = 0.1f;

    uint32_t seed = 1;
    float fixedDelta = 1.0f / 60.0f;
    int maxFixedStepsPerFrame = 8;  // keeps a long frame from spiralling
    // False when nothing will ever draw the scene (a headless run): what exists only to be
    // seen, such as particles and the race display, may then be left out.
    bool drawn = true;
};

// Owns the scene objects and runs the frame. Frame order:
//   1. fixed steps of the systems (physics with its callbacks)
//   2. first-frame steps of components that have not had one, in execution order
//   3. per-frame steps, in execution order; then the systems' updates
//   4. routines whose waits ended (and delayed operations)
//   5. after-update steps
//   6. rendering
//   7. end-of-frame routines
//   8. destroyed objects are freed; a requested reload happens
// Components added during step 3 or later have their first-frame step in the next frame.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Scene(SceneSettings settings = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys the object, its children and their components now: Refs read none at once,
    // OnDisable and OnDestroy run; memory is freed at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // Builds the scene with the builder and keeps it for reloads.
    void Load(Builder builder);
    // Destroys every object and builds the scene again. Inside a frame it waits for the
    // frame's end, and inside a hold (below) for the end of the outermost hold.
    void Reload();
    bool ReloadPending() const { return reloadRequested_; }

    void Frame(float dt);
    // Tells every component the application quits.
    void Quit();

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Random& Rand() { return random_; }
    const Random& Rand() const { return random_; }
    RoutineScheduler& Routines() { return routines_; }
    const SceneSettings& Settings() const { return settings_; }
    void SetFixedDelta(float dt) { clock_.fixedDelta = settings_.fixedDelta = dt; }

    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

    // Objects owned outside the scene that outlive its reloads (the platform services, the
    // input source). Components reach them with Provided<T>(); nullptr when none was given.
    template <class T>
    void Provide(T* service) {
        for (auto& [type, ptr] : provided_)
            if (type == std::type_index(typeid(T))) {
                ptr = service;
                return;
            }
        provided_.emplace_back(std::type_index(typeid(T)), service);
    }
    template <class T>
    T* Provided() const {
        for (const auto& [type, ptr] : provided_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(ptr);
        return nullptr;
    }

    // Objects at the top of the hierarchy, in creation order.
    std::vector<GameObject*> Roots() const;
    // "a/b/c" from the roots; nullptr when nothing has that path.
    GameObject* Find(std::string_view path) const;
    // Every live component of type T in creation order of their objects.
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    // Every live component of type T, active or not, in the order of FindComponents, without
    // a copy: the scene keeps one list per type asked for and builds it again only after
    // components were added or destroyed. The span lasts until the next such change.
    template <class T>
    std::span<T* const> AllComponents() const;
    // Grows whenever a component is added or destroyed, so callers can keep what they derive
    // from the scene's contents until it moves.
    uint64_t ContentVersion() const { return contentVersion_; }

    size_t ObjectCount() const;
    // The creation index the next component gets. A replay that starts at a reload sets it as
    // the run had it, so everything that derives from creation indices comes out the same.
    uint64_t NextCreationIndex() const { return nextCreationIndex_; }
    void SetNextCreationIndex(uint64_t index) { nextCreationIndex_ = index; }

    // For loaders: attaches a component without running its creation steps, so its fields
    // can be filled first; RunCreation then runs OnCreate (and OnEnable when live).
    Component& AttachPending(GameObject& object, std::unique_ptr<Component> component, int executionOrder);
    void RunCreation(Component& component);

    // Held while code walks scene objects that a call it makes may destroy (a button's bindings,
    // a binding's components): a reload asked meanwhile waits, so nothing is freed under it.
    class Hold {
    public:
        explicit Hold(Scene& scene) : scene_(scene), unwinding_(std::uncaught_exceptions()) { ++scene_.holds_; }
        // The held reload runs here, and a level that fails to load throws out of it.
        ~Hold() noexcept(false);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Scene& scene_;
        int unwinding_;
    };

private:
    friend class GameObject;
    friend class Component;
    void Register(Component& component);
    void RunStarts();
    void DestroyEverything();
    void FreeDestroyed();
    void DestroyOne(GameObject& object);
    void DestroyComponent(Component& component);
    void MergeAdded();
    void RebuildStepLists();
    // A component went live: its first-frame step may be due, and it joins the step lists.
    void NoteLive(Component& c);
    // One pass's components in execution order. Only live ones are put in when it is built (most
    // components of a level sit on inactive objects); one that goes live later joins at its
    // place, so a pass under way reaches it when it comes after the running one, as before.
    struct StepList {
        std::vector<Component*> items;
        size_t running = SIZE_MAX;  // index of the component whose step runs now
        void Insert(Component& c);
    };

    SceneSettings settings_;
    Clock clock_;
    Random random_;
    RoutineScheduler routines_;
    Builder builder_;
    bool inFrame_ = false;
    bool reloadRequested_ = false;
    int holds_ = 0;
    double fixedAccumulator_ = 0.0;
    uint64_t nextCreationIndex_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> updateOrder_;              // live components by execution order
    std::vector<Component*> added_;                    // created since the last merge
    // Not started when they went live: only these can have a first-frame step due.
    std::vector<Component*> wentLive_;
    std::vector<Component*> startBatch_;  // reused so a frame allocates nothing
    // The live part of updateOrder_ without the components whose step is the base one, per pass.
    StepList updaters_, lateUpdaters_;
    uint64_t stepListsBuild_ = 1;  // grows with every build, so membership needs no clearing
    bool stepListsDirty_ = true;
    bool anyDestroyed_ = false;
    std::vector<std::unique_ptr<SceneSystem>> systems_;  // creation order
    // The same by detail::TypeListIndex: asked for many times a frame, found without comparing type names.
    std::vector<SceneSystem*> systemByType_;
    std::vector<std::pair<std::type_index, void*>> provided_;

    struct TypeListBase {
        virtual ~TypeListBase() = default;
        uint64_t version = 0;
    };
    template <class T>
    struct TypeList : TypeListBase {
        std::vector<T*> items;
        std::vector<const Component*> components;  // the same, as components
    };
    template <class T>
    const TypeList<T>& ListOf() const;
    uint64_t contentVersion_ = 1;
    mutable std::vector<std::unique_ptr<TypeListBase>> typeLists_;  // by detail::TypeListIndex
};

template <class T>
T& Scene::System() {
    if (T* existing = FindSystem<T>()) return *existing;
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    systems_.push_back(std::move(system));
    const uint32_t index = detail::TypeListIndex<T>();
    if (index >= systemByType_.size()) systemByType_.resize(index + 1, nullptr);
    systemByType_[index] = &ref;
    return ref;
}

template <class T>
T* Scene::FindSystem() const {
    const uint32_t index = detail::TypeListIndex<T>();
    return index < systemByType_.size() ? static_cast<T*>(systemByType_[index]) : nullptr;
}

template <class T>
const Scene::TypeList<T>& Scene::ListOf() const {
    const uint32_t index = detail::TypeListIndex<std::remove_cv_t<T>>();
    if (index >= typeLists_.size()) typeLists_.resize(index + 1);
    std::unique_ptr<TypeListBase>& slot = typeLists_[index];
    if (!slot) slot = std::make_unique<TypeList<T>>();
    auto& list = static_cast<TypeList<T>&>(*slot);
    if (list.version != contentVersion_) {
        list.items.clear();
        list.components.clear();
        for (const auto& o : objects_) {
            if (!o->Alive()) continue;
            for (const auto& c : o->Components())
                if (c->Alive())
                    if (T* t = ComponentCast<T>(c.get())) {
                        list.items.push_back(t);
                        list.components.push_back(c.get());
                    }
        }
        list.version = contentVersion_;
    }
    return list;
}

template <class T>
std::span<T* const> Scene::AllComponents() const {
    return ListOf<T>().items;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    const TypeList<T>& list = ListOf<T>();
    std::vector<T*> out;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (includeInactive || list.components[i]->Owner().ActiveInHierarchy()) out.push_back(list.items[i]);
    return out;
}

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
    const TypeList<T>& list = ListOf<T>();
    for (size_t i = 0; i < list.items.size(); ++i)
        if (includeInactive || list.components[i]->Owner().ActiveInHierarchy()) return list.items[i];
    return nullptr;
}

}  // namespace engine
