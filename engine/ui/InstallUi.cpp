/*
 * Registers the UI component classes under their authored names and adds the UI service that works
 * on the runtime's world and screen.
 */
#include "engine/ui/InstallUi.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Ui.h"

namespace engine {

void InstallUi(Runtime& runtime) {
    runtime.components().Register<Canvas>("Canvas");
    runtime.components().Register<UIRect>("RectTransform");
    runtime.components().Register<Image>("Image");
    runtime.components().Register<Text>("Text");
    runtime.components().Register<Button>("Button");
    runtime.components().Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    // A second call keeps the existing service, and with it the pressed button and cached widget
    // list.
    if (!runtime.FindService<UiService>())
        runtime.AddService(std::make_unique<UiService>(runtime.world(), runtime.screen()));
}

}  // namespace engine
