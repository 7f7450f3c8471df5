/*
 * Gives a test its own directory tree and helpers that read or write whole files. The constructor
 * makes the directory, the members resolve names below it, and the destructor deletes the tree.
 * Failure to create the directory or open a file throws, while the cleanup collects errors in an
 * error_code, since a destructor must not throw.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "dudav-test-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so tmpl then holds the real name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // Permissions are added while the iterator stands on an entry, before the increment tries to
    // enter it.
    std::error_code ec;
    // Give back any permissions a test removed so the tree can be deleted.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& contents) const {
    // Relative names are required: joining an absolute one would drop path_.
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    write_file(p.string(), contents);
    return p.string();
}

std::string TempDir::mkdir(const std::string& relative) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p);
    return p.string();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << contents;
}

}  // namespace testsupport
