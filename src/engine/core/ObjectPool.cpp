/*
 * Keeps a list of inactive instances for each template and a record of each instance handed out or
 * built ahead. Spawn pops a live instance or builds one, marks it spawned and then runs the hooks;
 * Despawn only queues, and Flush does the actual return. All of it shares one static PoolState,
 * whose references turn false when their object dies, so the lists may hold dead entries until
 * they are next cleaned.
 */
#include "engine/core/ObjectPool.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/ScratchList.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {
struct Member {
  Ref<SceneObject> obj;
  const Template* source;
  bool spawned;
};
struct Delayed {
  Ref<SceneObject> obj;
  double at;
};
struct PoolState {
  // Room for a busy frame's despawns from the start.
  PoolState() {
    despawnQueue.reserve(64);
    delayed.reserve(64);
  }
  std::map<const Template*, std::vector<Ref<SceneObject>>> inactive;
  // Keyed by address, which a new object may reuse after the old one dies; the Ref inside tells
  // whether the entry still describes a living object.
  std::map<const SceneObject*, Member> members;
  std::vector<Ref<SceneObject>> despawnQueue;
  std::vector<Delayed> delayed;
};
PoolState& P() {
  static PoolState p;
  return p;
}

void Notify(SceneObject* root, bool spawned) {
  // Hooks may spawn or despawn other objects, so each call keeps its own list.
  ScratchList<Component*> scratch;
  std::vector<Component*>& list = scratch.get();
  root->GetComponentsInChildren(list, true);
  for (Component* c : list) {
    if (spawned)
      c->OnSpawned();
    else
      c->OnDespawned();
  }
}
}  // namespace

SceneObject* ObjectPool::Spawn(const std::string& name, const Vector3& pos, const Quaternion& rot, Transform* parent) {
  const Template* t = Templates::Find(name);
  return t ? Spawn(*t, pos, rot, parent) : nullptr;
}

SceneObject* ObjectPool::Spawn(const Template& t, const Vector3& pos, const Quaternion& rot, Transform* parent) {
  auto& p = P();
  auto& free = p.inactive[&t];
  SceneObject* obj = nullptr;
  // Pops from the back, so the latest returned instance goes first, and drops references whose
  // object has died.
  while (!free.empty() && !obj) {
    obj = free.back().get();
    free.pop_back();
  }
  if (obj) {
    obj->transform().SetParent(parent, false);
    obj->transform().SetPositionAndRotation(pos, rot);
    obj->SetActive(true);
    if (obj->awaitingAwaken()) obj->Awaken();  // a reserved instance, spawned for the first time
  } else {
    obj = Instantiate(t, pos, rot, parent);
    if (!obj) return nullptr;
  }
  // Recorded before the hooks run, so IsSpawned is already true inside OnSpawned. The assignment
  // also replaces a stale entry left at the same address.
  p.members[obj] = {Ref<SceneObject>(obj), &t, true};
  Notify(obj, true);
  return obj;
}

size_t ObjectPool::Reserve(const Template& t, size_t count, Scene* scene) {
  auto& p = P();
  Scene& into = scene ? *scene : Engine::Get().ActiveScene();
  auto& free = p.inactive[&t];
  std::erase_if(free, [](const Ref<SceneObject>& r) { return !r; });  // died with their scene
  free.reserve(free.size() + count);
  // Taken last-built-first, so the first spawns get the instances built first, in the order
  // they would have been built on demand.
  const size_t at = free.size();
  size_t built = 0;
  for (; built < count; ++built) {
    SceneObject* obj = InstantiateDormant(t, into);
    // A failed build ends the loop early, so the returned count can be less than asked for.
    if (!obj) break;
    p.members[obj] = {Ref<SceneObject>(obj), &t, false};
    free.emplace_back(obj);
  }
  // With A already free and B, C built now, A B C becomes A C B, and Spawn hands out B, then C,
  // then A.
  std::reverse(free.begin() + static_cast<std::ptrdiff_t>(at), free.end());
  return built;
}

void ObjectPool::Despawn(SceneObject* obj) {
  if (!obj) return;
  P().despawnQueue.emplace_back(obj);
}

void ObjectPool::Despawn(SceneObject* obj, float seconds) {
  if (!obj) return;
  P().delayed.push_back({Ref<SceneObject>(obj), Time::timeAsDouble() + seconds});
}

// Stays true for an object waiting in the queue, until Flush returns it.
bool ObjectPool::IsSpawned(const SceneObject* obj) {
  auto it = P().members.find(obj);
  return it != P().members.end() && it->second.obj && it->second.spawned;
}

void ObjectPool::Flush() {
  auto& p = P();
  double now = Time::timeAsDouble();
  for (auto& d : p.delayed)
    if (d.obj && now >= d.at) p.despawnQueue.push_back(d.obj);
  // Tests against the same `now` as the loop above, so the entries removed are those just queued
  // and those whose object died.
  p.delayed.erase(std::remove_if(p.delayed.begin(), p.delayed.end(), [&](const Delayed& d) { return !d.obj || now >= d.at; }),
                  p.delayed.end());
  static std::vector<Ref<SceneObject>> queue = [] {  // swapped with the live queue; keeps both capacities
    std::vector<Ref<SceneObject>> q;
    q.reserve(64);
    return q;
  }();
  queue.clear();
  // Hooks that call Despawn append to the live queue while this one is walked; those objects wait
  // for the next Flush.
  queue.swap(p.despawnQueue);
  for (auto& r : queue) {
    SceneObject* obj = r.get();
    if (!obj) continue;
    auto it = p.members.find(obj);
    // A record with a dead Ref belonged to an earlier object at this address, so the present one
    // is treated as foreign too.
    if (it == p.members.end() || !it->second.obj) {
      p.members.erase(obj);
      Engine::Get().Destroy(obj);  // never came from the pool
      continue;
    }
    // A second return would put the object in the free list twice, and two spawns would then share
    // it.
    if (!it->second.spawned) continue;  // despawned twice
    it->second.spawned = false;
    Notify(obj, false);
    obj->SetActive(false);
    p.inactive[it->second.source].push_back(it->second.obj);
  }
  // Forget members whose objects died with their scene.
  for (auto it = p.members.begin(); it != p.members.end();) it = it->second.obj ? std::next(it) : p.members.erase(it);
}

size_t ObjectPool::InactiveCount(const std::string& name) {
  const Template* t = Templates::Find(name);
  if (!t) return 0;
  auto& v = P().inactive[t];
  // Dead references stay listed until Spawn or Reserve drops them, so only living ones are
  // counted.
  return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](auto& r) { return static_cast<bool>(r); }));
}

void ObjectPool::Clear() { P() = PoolState{}; }

}  // namespace engine
