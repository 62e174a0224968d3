// Does nothing, linked exactly as the game is: what the process benchmarks
// measure against, since loading and linking the libraries is part of every
// start.
int main() {
    return 0;
}
