/*
 * Keeps one GL texture per picture, found by the picture's address, with a weak reference beside
 * it so that the cache does not keep a picture alive. Get uploads at first sight and then hands
 * back the stored id; Sweep deletes the textures whose pictures are gone, and the destructor the
 * rest, so both need the GL context current.
 */
#include "engine/frontend/GpuTextures.h"

#include "engine/frontend/Mipmaps.h"

namespace engine::frontend {

GpuTextures::~GpuTextures() {
    for (auto& [key, entry] : entries_)
        glDeleteTextures(1, &entry.id);
}

GLuint GpuTextures::Get(const std::shared_ptr<Texture>& texture) {
    // A 2 by 2 picture must hold at least 16 bytes, or glTexImage2D would read past its end.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<std::size_t>(texture->width) * texture->height * 4)
        return 0;
    auto found = entries_.find(texture.get());
    if (found != entries_.end()) {
        // A new picture can land at a freed one's address; the weak reference then no longer
        // matches, and the old texture goes before the new upload.
        if (found->second.texture.lock() == texture)
            return found->second.id;
        glDeleteTextures(1, &found->second.id);
        entries_.erase(found);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->rgba.data());
    int levelNumber = 0;
    for (const MipLevel& level :
         SmallerLevels(texture->rgba.data(), texture->width, texture->height)) {
        glTexImage2D(GL_TEXTURE_2D, ++levelNumber, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
    }
    // This filter samples between levels, so the texture is complete only with the whole chain
    // down to 1 by 1 uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entries_.emplace(texture.get(), Entry{texture, id});
    return id;
}

void GpuTextures::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::frontend
