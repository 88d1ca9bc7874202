#pragma once
// The "how to play" page: Open shows it over whatever screen it is on, Close hides it (both by
// name, for the authored buttons). It starts hidden.
#include "engine/Engine.h"
#include "engine/ui/Button.h"

class HowToPlayPanel : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    void RegisterHooks(engine::HookTable& hooks) override;

    void Open();
    void Close();
    bool IsOpen() const;
    // The page's button that closes it, or none.
    engine::Ref<engine::Button> CloseButton() const;

  private:
    engine::Ref<engine::GameObject> _page;
};
