// klordeck: keeps a list of VOC sound files and plays one of them at random.
int main() { return 0; }
