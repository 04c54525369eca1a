// Parse and write speed of the JSON document model against two common C++ DOM libraries, on three
// standard documents (mostly numbers, mostly objects, mostly text) and four generated at start
// (many small records of short texts, a catalogue of long texts under many keys, an event stream
// of mixed scalars with nulls, one deeply nested mesh). Each benchmark reports bytes per second
// and `tree_bytes`, the heap the parsed tree holds; the end of the run prints the JSONNode/peer
// ratios.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/json/JSON.h"

namespace {

using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONNodePtr;

// Runs two operations, parse and write, for three libraries over seven documents, which makes 42
// benchmarks. main checks the documents on disk, then registers each combination under a name such
// as "parse/JSONNode/canada". That name is the key joining the parts: RatioReporter files speeds
// and tree sizes under it as runs finish, and PrintRatios rebuilds it to find a library and its
// peers. Load keeps each text for the whole process, so all libraries read the same bytes and its
// cost stays out of the timed loops.
const char* const kDataDir = "/usr/share/gocode/src/github.com/valyala/fastjson/testdata/";
const char* const kFiles[] = {"canada", "citm_catalog", "twitter"};
const char* const kGenerated[] = {"records", "catalogue", "events", "nested"};

// ---- generated documents ----------------------------------------------------------------------
// The same text on every machine and every run: a fixed seed and a generator of our own (the
// standard distributions differ between libraries).
class Generator {
public:
    explicit Generator(uint64_t seed) : state(seed) {}
    // A splitmix64 step: the state only advances by a constant, and the shifts and multiplications
    // scramble a copy of it. Unsigned 64-bit overflow wraps by definition, so the sequence depends
    // on nothing but the seed.
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must not be zero, since it is the divisor; results run from 0 to n - 1.
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    // Both ends are included: Between(5, 20) adds Below(16), which is 0 to 15, to 5. lo must not
    // exceed hi.
    size_t Between(size_t lo, size_t hi) { return lo + Below(hi - lo + 1); }
    // Below(100) gives 0 to 99, so Chance(80) is true for 0 to 79; 0 is never true and 100 always
    // is.
    bool Chance(int percent) { return Below(100) < static_cast<size_t>(percent); }
    std::string Word(size_t lo, size_t hi) {
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string w(Between(lo, hi), 'a');
        // The array's size counts its terminating NUL, which the - 1 keeps out of the words.
        for (char& c : w) c = kLetters[Below(sizeof(kLetters) - 1)];
        return w;
    }
    // The drawn size is a minimum, as whole words are added until it is reached. With a size of
    // 20, a text of 19 characters still gets a space and up to 10 more, ending at 30 at most.
    std::string Sentence(size_t lo, size_t hi) {
        std::string s;
        size_t size = Between(lo, hi);
        while (s.size() < size) {
            if (!s.empty()) s += ' ';
            s += Word(2, 10);
        }
        return s;
    }
    std::string Pick(const std::vector<std::string>& from) { return from[Below(from.size())]; }
    std::string Number() {
        switch (Below(3)) {
            case 0:
                return std::to_string(Below(100000));
            case 1:
                // The cast to a signed type comes before the subtraction, which would otherwise
                // wrap for draws below 1,000,000. The fraction is not padded: a draw of 7 gives
                // ".7", not ".007".
                return std::to_string(static_cast<int64_t>(Below(2000000)) - 1000000) + "." +
                       std::to_string(Below(1000));
            default:
                return std::to_string(1700000000000ull + Below(100000000));
        }
    }

private:
    uint64_t state;
};

// Does no escaping, so the text must hold no quotes, backslashes or control characters. The words,
// sentences and fixed strings passed in here meet that.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A build server's listing: many small objects of 5 to 20 short text members.
std::string Records() {
    Generator g(1);
    const std::vector<std::string> keys = {"id",     "name",  "status", "owner", "branch", "commit", "host",
                                           "region", "kind",  "label",  "stage", "queue",  "agent",  "result",
                                           "tag",    "color", "zone",   "lang",  "os",     "arch"};
    std::string out = "[";
    for (int i = 0; i < 12000; ++i) {
        out += i ? ",{" : "{";
        size_t members = g.Between(5, 20);
        for (size_t m = 0; m < members; ++m) {
            if (m) out += ',';
            // Keys are taken in order from the front, so none repeats within a record. The upper
            // bound of 20 members equals the size of the key list; raising one without the other
            // would read past its end.
            out += Quoted(keys[m]) + ":" + Quoted(g.Word(3, 16));
        }
        out += '}';
    }
    return out + "]";
}

// A package catalogue: nested objects under many keys, with long descriptions and notes.
std::string Catalogue() {
    Generator g(2);
    std::string out = "{\"packages\":{";
    for (int i = 0; i < 1500; ++i) {
        if (i) out += ',';
        // The running index at the end keeps package keys distinct even if two random words are
        // equal.
        out += Quoted("pkg-" + g.Word(4, 12) + "-" + std::to_string(i)) + ":{";
        out += "\"description\":" + Quoted(g.Sentence(80, 400));
        out += ",\"homepage\":" + Quoted("https://example.org/" + g.Word(5, 20) + "/" + g.Word(5, 20));
        out += ",\"maintainer\":" + Quoted(g.Sentence(10, 30));
        size_t fields = g.Between(8, 30);
        for (size_t f = 0; f < fields; ++f)
            out += "," + Quoted("field-" + g.Word(3, 14)) + ":" + Quoted(g.Sentence(20, 120));
        out += ",\"versions\":{";
        size_t versions = g.Between(1, 4);
        for (size_t v = 0; v < versions; ++v) {
            if (v) out += ',';
            // The last part is the loop index, so the versions of one package cannot collide:
            // 3.14.0 and 3.14.1 stay apart even when the first two draws match.
            out += Quoted(std::to_string(g.Below(5)) + "." + std::to_string(g.Below(20)) + "." +
                          std::to_string(v)) +
                   ":{\"notes\":" + Quoted(g.Sentence(60, 300)) + ",\"checksum\":" + Quoted(g.Word(64, 64)) +
                   ",\"size\":" + std::to_string(g.Below(10000000)) + "}";
        }
        out += "}}";
    }
    return out + "}}";
}

// An analytics event stream: records mixing texts, numbers, bools and nulls, with a nested bag.
std::string Events() {
    Generator g(3);
    const std::vector<std::string> types = {"session_start", "click",    "purchase",
                                            "level_up",      "ad_shown", "error"};
    // The generator is captured by reference, so these draws advance the same sequence as the rest
    // of the record. The return type is spelled out because the branches return both std::string
    // and plain literals, from which none could be deduced.
    auto scalar = [&g]() -> std::string {
        switch (g.Below(4)) {
            case 0:
                return Quoted(g.Word(2, 20));
            case 1:
                return g.Number();
            case 2:
                return g.Chance(50) ? "true" : "false";
            default:
                return "null";
        }
    };
    std::string out = "[";
    for (int i = 0; i < 9000; ++i) {
        out += i ? ",{" : "{";
        out += "\"ts\":" + std::to_string(1700000000000ull + static_cast<uint64_t>(i) * 137);
        out += ",\"type\":" + Quoted(g.Pick(types));
        out += ",\"user\":" + Quoted("u" + std::to_string(g.Below(5000)));
        out += ",\"value\":" + g.Number();
        out += ",\"ok\":" + std::string(g.Chance(80) ? "true" : "false");
        out += ",\"ref\":" + std::string(g.Chance(50) ? "null" : Quoted(g.Word(8, 8)));
        out += ",\"props\":{";
        size_t props = g.Between(2, 8);
        for (size_t p = 0; p < props; ++p)
            out += (p ? "," : "") + Quoted("p" + std::to_string(p)) + ":" + scalar();
        out += "}}";
    }
    return out + "]";
}

// A mesh nested a thousand levels deep, each level with a little content of every kind.
std::string Nested() {
    Generator g(4);
    const int depth = 1000;
    std::string out;
    for (int level = 0; level < depth; ++level) {
        out += "{\"id\":" + std::to_string(level) + ",\"name\":" + Quoted("node-" + g.Word(3, 10));
        out += ",\"position\":[" + g.Number() + "," + g.Number() + "," + g.Number() + "]";
        out += ",\"visible\":" + std::string(g.Chance(50) ? "true" : "false");
        out += ",\"material\":{\"shader\":" + Quoted(g.Word(4, 12)) + ",\"color\":[" + g.Number() + "," +
               g.Number() + "," + g.Number() + "],\"note\":" + Quoted(g.Sentence(20, 80)) + "}";
        out += ",\"leaves\":[";
        size_t leaves = g.Between(1, 4);
        for (size_t l = 0; l < leaves; ++l)
            out += (l ? "," : "") + std::string("{\"mesh\":") + Quoted(g.Word(4, 12)) + ",\"vertices\":[" +
                   g.Number() + "," + g.Number() + "," + g.Number() + "," + g.Number() + "]}";
        // The level's object is left open here, and the next level's object becomes the value of
        // "child". Two levels would read {..."child":{..."child":null}}: the null ends the chain
        // and the closing loop adds one brace for each level.
        out += "],\"child\":";
    }
    out += "null";
    for (int level = 0; level < depth; ++level) out += '}';
    return out;
}

// The returned reference stays valid as more documents are added, because std::map does not move
// its elements. A name that is not a generated document is read from disk; a file that cannot be
// opened gives an empty text, which main tests for.
const std::string& Load(const std::string& name) {
    static std::map<std::string, std::string> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    if (name == "records") return cache[name] = Records();
    if (name == "catalogue") return cache[name] = Catalogue();
    if (name == "events") return cache[name] = Events();
    if (name == "nested") return cache[name] = Nested();
    std::ifstream in(std::string(kDataDir) + name + ".json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return cache[name] = ss.str();
}

// This order is both the order of registration and the order of rows in the ratio table.
std::vector<std::string> Documents() {
    std::vector<std::string> all(std::begin(kFiles), std::end(kFiles));
    all.insert(all.end(), std::begin(kGenerated), std::end(kGenerated));
    return all;
}

// glibc counts blocks it maps directly with mmap apart from those in its arenas. Large buffers
// fall in the first group, so both figures are needed.
size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap a parsed tree holds: in use after parsing (tree alive) minus before.
template <class ParseFn>
double TreeBytes(ParseFn parse) {
    size_t before = HeapInUse();
    auto tree = parse();
    size_t after = HeapInUse();
    benchmark::DoNotOptimize(tree);
    // The sizes are unsigned: without the test, a heap that shrank between the readings would show
    // as a huge number instead of 0.
    return static_cast<double>(after > before ? after - before : 0);
}

// Both parse and write count the input document's size, so bytes per second compare documents
// per second even where the libraries write numbers with different digit counts.
void SetDocumentBytes(benchmark::State& state, const std::string& text) {
    // Needs the loop to be over, when iterations() has its final value: 10 iterations of a
    // 2,000,000-byte text count as 20,000,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// One signature for all libraries lets main choose between parse and write without knowing the
// tree type.
struct Lib {
    const char* name;
    void (*parse)(benchmark::State&, const std::string&);
    void (*write)(benchmark::State&, const std::string&);
};

JSONNodePtr ParseNode(const std::string& text) {
    return JSONNode::Parse(text);
}
nlohmann::json ParseNlohmann(const std::string& text) {
    return nlohmann::json::parse(text);
}
// The Document owns the allocator its values live in. Holding it by pointer puts the object itself
// on the heap too, so TreeBytes counts it, and moving the tree moves only a pointer.
std::unique_ptr<rapidjson::Document> ParseRapid(const std::string& text) {
    auto doc = std::make_unique<rapidjson::Document>();
    doc->Parse(text.c_str(), text.size());
    return doc;
}

// The tree is destroyed at the end of each iteration, inside the timed loop, so the parse figures
// include freeing it. The heap is measured by one more parse after the loop, which keeps those
// readings out of the time.
template <class Tree, Tree (*Parse)(const std::string&)>
void ParseBench(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Tree tree = Parse(text);
        benchmark::DoNotOptimize(tree);
    }
    SetDocumentBytes(state, text);
    state.counters["tree_bytes"] = TreeBytes([&] { return Parse(text); });
}

void WriteNode(benchmark::State& state, const std::string& text) {
    JSONNodePtr root = ParseNode(text);
    for (auto _ : state) {
        std::string out = root.ToString();
        benchmark::DoNotOptimize(out);
    }
    SetDocumentBytes(state, text);
    // root is still alive, but it is in both heap readings and cancels out, leaving the size of
    // the second tree alone.
    state.counters["tree_bytes"] = TreeBytes([&] { return ParseNode(text); });
}

void WriteNlohmann(benchmark::State& state, const std::string& text) {
    nlohmann::json root = ParseNlohmann(text);
    for (auto _ : state) {
        std::string out = root.dump();
        benchmark::DoNotOptimize(out);
    }
    SetDocumentBytes(state, text);
    state.counters["tree_bytes"] = TreeBytes([&] { return ParseNlohmann(text); });
}

void WriteRapid(benchmark::State& state, const std::string& text) {
    auto root = ParseRapid(text);
    for (auto _ : state) {
        // A new buffer each time makes its growth part of the cost, as it is for the peers that
        // return a new string.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        root->Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    SetDocumentBytes(state, text);
    state.counters["tree_bytes"] = TreeBytes([&] { return ParseRapid(text); });
}

// The names become the middle part of the benchmark names, and PrintRatios repeats them as
// literals, so a rename must be made in both places.
const Lib kLibs[] = {
    {"JSONNode", ParseBench<JSONNodePtr, ParseNode>, WriteNode},
    {"nlohmann", ParseBench<nlohmann::json, ParseNlohmann>, WriteNlohmann},
    {"rapidjson", ParseBench<std::unique_ptr<rapidjson::Document>, ParseRapid>, WriteRapid},
};

// Forwards to the console and keeps bytes per second by name for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Repetitions also produce aggregate runs such as mean and standard deviation, which
            // must not be taken for measured speeds.
            if (run.run_type != Run::RT_Iteration) continue;
            // The best of the repetitions: on a shared machine the slow ones measure the neighbours.
            std::string name = run.run_name.function_name;
            auto it = run.counters.find("bytes_per_second");
            // A missing entry starts at 0, so the first repetition always replaces it: 100, 140
            // and 120 leave 140. The tree size below is simply overwritten by the latest
            // repetition.
            if (it != run.counters.end()) speed[name] = std::max(speed[name], it->second.value);
            auto tree = run.counters.find("tree_bytes");
            if (tree != run.counters.end()) treeBytes[name] = tree->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Has data only after the benchmarks have run. Speeds are divided ours by theirs, so above 1
    // means JSONNode is faster: 300 MB/s against 200 MB/s prints 1.50x.
    void PrintRatios() const {
        std::printf(
            "\nJSONNode speed relative to each peer (same run, best repetition), and tree heap / input size:\n");
        for (const char* op : {"parse", "write"}) {
            for (const std::string& file : Documents()) {
                std::string ours = std::string(op) + "/JSONNode/" + file;
                // A command-line filter can leave benchmarks out; a row without our own speed has
                // nothing to compare, and a missing peer drops only its column.
                if (!speed.count(ours)) continue;
                std::printf("  %s %-13s", op, file.c_str());
                for (const char* peer : {"nlohmann", "rapidjson"}) {
                    std::string theirs = std::string(op) + "/" + peer + "/" + file;
                    if (speed.count(theirs) && speed.at(theirs) > 0)
                        std::printf("  vs %s %.2fx", peer, speed.at(ours) / speed.at(theirs));
                }
                // Printed on parse rows only, as the write benchmarks measure the same tree. A 6
                // MB tree from a 2 MB text prints 3.00x.
                if (std::string(op) == "parse" && treeBytes.count(ours))
                    std::printf("  tree %.2fx input",
                                treeBytes.at(ours) / static_cast<double>(Load(file).size()));
                std::printf("\n");
            }
        }
    }

private:
    std::map<std::string, double> speed;
    std::map<std::string, double> treeBytes;
};

}  // namespace

int main(int argc, char** argv) {
    for (const char* file : kFiles) {
        // Stops before anything is registered, and leaves the files cached for the benchmarks. The
        // generated documents need no such check.
        if (Load(file).empty()) {
            std::fprintf(stderr, "missing %s%s.json (Debian package golang-github-valyala-fastjson-dev)\n",
                         kDataDir, file);
            return 1;
        }
    }
    for (const char* op : {"parse", "write"}) {
        for (const Lib& lib : kLibs) {
            for (const std::string& file : Documents()) {
                std::string name = std::string(op) + "/" + lib.name + "/" + file;
                auto fn = std::string(op) == "parse" ? lib.parse : lib.write;
                // fn and file are captured by value because the loop variables are gone by the
                // time the benchmarks run. Load is called before fn enters its timed loop, so
                // building a generated document on first use is not timed.
                benchmark::RegisterBenchmark(name.c_str(), [fn, file](benchmark::State& state) {
                    fn(state, Load(file));
                })->Unit(benchmark::kMillisecond);
            }
        }
    }
    // Repetitions interleaved at random, so that the ratios of one run compare like with like even
    // when the machine is busy; command-line flags still override these.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5",
                interleave = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name and ahead of the user's flags, since the last occurrence
    // of a flag wins: with --benchmark_repetitions=3 on the command line, 5 is read first and 3
    // replaces it. The two strings own the characters args points to, so they must outlive the
    // parsing.
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data()});
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
