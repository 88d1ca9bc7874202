#pragma once
// On an image widget: shows the Chinese or the English picture, following the current language
// within a frame; a panel shown mid-frame shows the right picture in that frame already.
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Engine.h"

class LocalizationImage : public engine::Component {
  public:
    std::string key;  // the language last applied
    std::shared_ptr<engine::Texture> zh;
    std::shared_ptr<engine::Texture> en;

    void Read(engine::Fields& fields) override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    // Adopts the manager's language and shows its picture; other codes leave the picture alone.
    void Apply();
};
