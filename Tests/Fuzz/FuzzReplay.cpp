// Runs a fuzz target without libFuzzer: every file of its seed folder, then a fixed number of
// inputs mutated from them by a seeded generator, so that every build checks the target against
// the same few thousand inputs. The coverage-guided search is the libFuzzer build's job.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that matter to our formats, so that mutations reach past the first check.
const char SPECIAL[] = ",;:-0123456789\"{}[]<>/=&%+\n\t\\";

Bytes mutate(Bytes input, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
        const size_t size = input.size();
        switch (random() % 6) {
        case 0: // flip a bit
            if (size) input[random() % size] ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
        case 1: // a byte of our formats
            if (size) input[random() % size] = static_cast<uint8_t>(SPECIAL[random() % (sizeof SPECIAL - 1)]);
            break;
        case 2: // insert a random byte
            input.insert(input.begin() + static_cast<long>(size ? random() % (size + 1) : 0),
                         static_cast<uint8_t>(random()));
            break;
        case 3: // delete a run
            if (size) {
                const size_t at = random() % size;
                const size_t count = std::min<size_t>(size - at, 1 + random() % 16);
                input.erase(input.begin() + static_cast<long>(at), input.begin() + static_cast<long>(at + count));
            }
            break;
        case 4: // repeat a run
            if (size) {
                const size_t at = random() % size;
                const size_t count = std::min<size_t>(size - at, 1 + random() % 64);
                const Bytes run(input.begin() + static_cast<long>(at), input.begin() + static_cast<long>(at + count));
                input.insert(input.begin() + static_cast<long>(at), run.begin(), run.end());
            }
            break;
        default: // cut the end
            if (size) input.resize(random() % size);
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER [MUTATIONS]\n", argv[0]);
        return 2;
    }
    const long mutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 2000;
    std::vector<Bytes> seeds;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        seeds.push_back(readFile(file));
    seeds.emplace_back(); // the empty input
    for (const Bytes& seed : seeds)
        LLVMFuzzerTestOneInput(seed.data(), seed.size());

    std::mt19937 random(20261230);
    for (long i = 0; i < mutations; ++i) {
        const Bytes input = mutate(seeds[random() % seeds.size()], random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds and %ld mutations ran\n", seeds.size(), mutations);
    return 0;
}
