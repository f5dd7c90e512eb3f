// Building graphic geometry.
#include "engine/ui/UiMesh.h"

namespace engine {

// Collects one graphic's vertices and triangles, grouping consecutive triangles by texture.
// Setting a texture only remembers it; the next triangle opens a part if the texture differs, so
// unused textures leave no part. All parts share one vertex array.
void UiMesh::setTexture(std::shared_ptr<Texture> texture) {
    mTexture = std::move(texture);
}

UiMesh::Part& UiMesh::currentPart() {
    if (mParts.empty() || mParts.back().texture != mTexture)
        mParts.push_back({mTexture, static_cast<uint32_t>(mIndices.size()), 0});
    return mParts.back();
}

uint32_t UiMesh::addVertex(Vec2 position, Vec2 uv, Color color) {
    mVertices.push_back({position, uv, color});
    return static_cast<uint32_t>(mVertices.size() - 1);
}

void UiMesh::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Must come before the indices are pushed, since a new part takes the current index count as
    // its start.
    Part& part = currentPart();
    mIndices.push_back(a);
    mIndices.push_back(b);
    mIndices.push_back(c);
    part.indexCount += 3;
}

void UiMesh::addQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    const Vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const Vec2 uvs[4] = {
        {uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    addQuad(corners, uvs, color);
}

void UiMesh::addQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    uint32_t first = addVertex(corners[0], uvs[0], color);
    for (int i = 1; i < 4; ++i)
        addVertex(corners[i], uvs[i], color);
    // With first = 4 the triangles are 4, 5, 6 and 4, 6, 7.
    addTriangle(first, first + 1, first + 2);
    addTriangle(first, first + 2, first + 3);
}

void UiMesh::clear() {
    mVertices.clear();
    mIndices.clear();
    mParts.clear();
    mTexture.reset();
}

} // namespace engine
