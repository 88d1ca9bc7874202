#pragma once
// The information panel: every frame a ray from the pointer finds the pop-up source under it,
// and the panel shows that source's two texts, within the rules of the turn.
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/Framework/SingletonBehaviour.h"

class UIPopUp;

class PopUpManager : public Framework::SingletonBehaviour<PopUpManager> {
  public:
    // The game speed set when the manager starts (1 is normal, 0 freezes every routine).
    std::int32_t num = 1;

    void Read(engine::Fields& fields) override;
    void Start() override;
    void Update() override;

    void ShowPopUp(const std::string& primaryString, const std::string& secondaryString);
    void HidePopUp();

    // For tests and the front-end.
    bool IsVisible() const { return _isVisible; }
    engine::Ref<UIPopUp> CurrentUIPopUp() const { return _currentUIPopUp; }

  private:
    // An enemy's item is shown only while the player's copy-cat is looking for a target.
    static bool PlayerMayInspectEnemyItems();

    engine::Ref<engine::Transform> _pillPopUpTransform;
    engine::Ref<engine::Text> _pillPopUpPrimaryText;
    engine::Ref<engine::Text> _pillPopUpSecondaryText;
    engine::Ref<UIPopUp> _currentUIPopUp;
    bool _isVisible = false;
    bool _showUI = false;
};
