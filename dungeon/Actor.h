#pragma once

// Something that stands on one cell and glides to a neighbouring cell when it steps.
class Actor {
  public:
    Actor();
    Actor(int column, int row);

    int getX() const { return x; }
    int getY() const { return y; }
    void setPos(int column, int row);
    void step(int dx, int dy);
    void updateMotion();

  private:
    int x;
    int y;

  public:
    // How far the actor is still drawn short of its cell, in pixels.
    int ox;
    int oy;
    unsigned char moving;
};

class Enemy : public Actor {
  public:
    Enemy();
    Enemy(int column, int row);

    // Set while the slot holds an enemy of the current floor.
    unsigned char alive;
};
