#pragma once

// Cell codes.
constexpr int CELL_GOAL = -1;
constexpr int CELL_FLOOR = 0;
constexpr int CELL_WALL = 1;
constexpr int CELL_PLAYER = 2;
constexpr int CELL_ENEMY = 3;

constexpr int GRID_COLUMNS = 50;
constexpr int GRID_ROWS = 30;

// One dungeon floor: 50 columns x 30 rows of cell codes, stored column by column.
class FloorGrid {
  public:
    // Generation.
    void generateFloor();
    static int pickBlock(const int* blocks, int n);
    void carveRoom(int block, int size);
    void connectRooms(int* blocks, int n);
    void carveLine(int x1, int y1, int x2, int y2);
    int nearestOpenRow(int x, int y) const;
    static int blockCol(int block);
    static int blockRow(int block);

    // Cell access and placement.
    int cellAt(int column, int row) const;
    void setCell(int column, int row, int code);
    bool isRoomCell(int column, int row) const;
    void placeOnFreeCell(int& column, int& row, int code);

    // Drawing.
    void drawView(int px, int py, int ox, int oy) const;
    void drawFullMap(int px, int py) const;

  private:
    int cells[GRID_COLUMNS][GRID_ROWS];
};
