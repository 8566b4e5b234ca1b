// The precompiled Qt and GoogleTest headers of the Qt test programs are made once, for this
// program, and every Qt test program reuses them; this program itself does nothing.
int main() {
    return 0;
}
