// Loses memory on purpose. The leak test runs it as it runs the game, to show that a leak there
// would not pass unseen.

namespace {

int* volatile lost = nullptr;

}  // namespace

int main() {
    for (int i = 0; i < 4; ++i) {
        lost = new int[256];
    }
    lost = nullptr;
    return 0;
}
