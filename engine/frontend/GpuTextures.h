#pragma once
// The pictures on the GPU (material textures and UI sprites): each uploaded once.
#include <memory>
#include <unordered_map>

#include "engine/Asset.h"
#include "engine/frontend/Gl.h"

namespace engine::frontend {

class GpuTextures {
  public:
    GpuTextures() = default;
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;
    ~GpuTextures();

    // The texture object of a picture; rows go in as stored, so t = 0 is the picture's top.
    // 0 for none or an empty picture.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    void Sweep();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        GLuint id = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine::frontend
