/* A shared library that is no plug-in: it lacks Quib_QueryAddon. */
int Quib_SomethingElse(void) {
    return 42;
}
