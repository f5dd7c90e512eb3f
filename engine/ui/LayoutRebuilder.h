// Runs the layout components of a tree in the order they depend on each other: for the width
// and then the height, totals bottom-up (children before parents) and placement top-down
// (parents before children). Cheap enough to run every frame for an interface.
#pragma once

namespace engine {

class GameObject;

class LayoutRebuilder {
  public:
    static void rebuild(GameObject& root);

  private:
    static void calculate(GameObject& object, int axis);
    static void place(GameObject& object, int axis);
};

} // namespace engine
