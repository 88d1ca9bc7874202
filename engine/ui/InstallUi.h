#pragma once
namespace engine {
class Runtime;
// The UI service and its component classes: Canvas, RectTransform (UIRect), Image, Text, Button.
void InstallUi(Runtime& runtime);
}  // namespace engine
