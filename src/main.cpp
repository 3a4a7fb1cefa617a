// Sortomatica: run a recycling plant.
//
// The program entry only; the application shell arrives in its own module.

int main() {
    return 0;
}
