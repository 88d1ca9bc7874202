#pragma once
// Saves what the GL context has drawn in its default framebuffer as a PNG picture.
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

namespace engine::frontend {

// Reads the back buffer (call it before presenting); false and why when it cannot write.
bool WriteScreenshot(const std::filesystem::path& file, glm::ivec2 size, std::string& error);

}  // namespace engine::frontend
