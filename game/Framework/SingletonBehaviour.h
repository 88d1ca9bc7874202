#pragma once
// The per-scene singleton base of the match's managers: `class RoundManager : public
// SingletonBehaviour<RoundManager>`. Each manager class has one static slot, reached from
// anywhere as RoundManager::Instance(); a second object of the class removes itself.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/TypeName.h"

namespace Framework {

template <class T>
class SingletonBehaviour : public engine::Component {
  public:
    // The one T of the loaded scenes, or none (after an error line). A Ref counts a destroyed
    // object as none, so the previous scene's instance is never handed out.
    static engine::Ref<T> Instance() {
        if (!_instance) {
            _instance = engine::FindObjectOfType<T>();
            if (!_instance) {
                engine::Log::Error("没有在场景中找到 " + engine::ShortTypeName<T>() + " 的实例！");
            }
        }
        return _instance;
    }

    // The same, without the error line: for what a scene may leave out (the match's feedback
    // in a scene built for one rule).
    static engine::Ref<T> Existing() {
        if (!_instance)
            _instance = engine::FindObjectOfType<T>();
        return _instance;
    }

  protected:
    SingletonBehaviour() = default;

    // A derived class with its own Awake must call SingletonBehaviour<T>::Awake() from it.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_instance) {
            _instance = engine::Ref<T>(self);
        } else if (_instance.TryGet() != self) {
            // A duplicate: the whole object goes (at the end of the frame), with no message.
            engine::Destroy(gameObject());
        }
        // Otherwise an earlier read of Instance already found this object.
    }

  private:
    // One slot per T; the slots of different classes never meet.
    inline static engine::Ref<T> _instance;
};

}  // namespace Framework
