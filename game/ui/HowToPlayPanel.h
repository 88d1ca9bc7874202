#pragma once
// The "how to play" page: Open shows it over whatever screen it is on, at its first sheet, Close
// hides it (both by name, for the authored buttons). Its text is split into sheets so that it
// stays large enough to read on a phone; NextSheet and PreviousSheet turn them. It starts hidden.
#include <vector>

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
    void NextSheet() { ShowSheet(_sheet + 1); }
    void PreviousSheet() { ShowSheet(_sheet - 1); }
    // The sheet shown now (0 when there are none).
    int Sheet() const { return _sheet; }
    // The page's button that closes it, or none.
    engine::Ref<engine::Button> CloseButton() const;

  private:
    void ShowSheet(int sheet);

    engine::Ref<engine::GameObject> _page;
    engine::Ref<engine::Button> _closeButton;
    std::vector<engine::Ref<engine::GameObject>> _sheets;
    int _sheet = 0;
};
