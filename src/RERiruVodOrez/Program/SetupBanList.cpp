// The ban list file: run at the host start, written whole at every change. A file that cannot be
// read to its end (a zero byte, a read that stops short), or that holds a line the rewrite would
// not write back (one the console refuses), is never rewritten without what it held: its lines join
// those that earlier starts kept beside it. While the file is left as it is, the bans added in the
// run are written to a file of their own beside it, which the next start reads after the list. A
// change that cannot be saved (a full disk) is written again at a restart and at the stop; a
// restart that still cannot write it hands it on to the new run, which writes it in turn.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/FileReplace.h"
#include "REZudizUruruz/BanAddress.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/SelfRestart.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

namespace {

const char* const kBanListScript = "Settings/banlist.con";
const char* const kBanCommand = "admin.addAddressToBanList";
// Beside the ban list, the lines of each file that could not be read whole or held a refused line.
const char* const kDamagedSuffix = ".bad";
// Beside the ban list, the bans added while the list could not be rewritten; each start reads it
// after the list.
const char* const kAddedBansFile = "Settings/banlist.con.added";

// The end of the warning of a start that leaves the list as it is.
std::string addedBansNote() {
    return std::string("; bans added meanwhile are kept in ") + kAddedBansFile +
           ", which the next start reads after it";
}

// The ban list as it lies on the disk.
struct BanListFile {
    bool opened = false;
    bool lockedOut = false;  // it is there but cannot be opened (its rights, say)
    bool readWhole = false;  // false: the read stopped short, the bytes hold its beginning
    std::string bytes;
    int badLine = 0;  // the first line that cannot be run (1 for the first), 0 when none
    std::string reason;
};

int lineOf(const std::string& bytes, size_t offset) {
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

BanListFile readBanListFile(const std::string& path) {
    BanListFile list;
    zarn::io::File file;
    if (!file.open(path, zarn::io::Open, zarn::io::Read, 0)) {
        list.lockedOut = zarn::io::fileManager != nullptr && zarn::io::fileManager->fileExists(path);
        return list;
    }
    list.opened = true;
    const int32_t size = file.getSize();
    if (size > 0) {
        list.bytes.assign(static_cast<size_t>(size), '\0');
        const uint32_t got = file.read(list.bytes.data(), static_cast<uint32_t>(size));
        list.readWhole = got == static_cast<uint32_t>(size);
        if (!list.readWhole) {
            list.bytes.resize(got);
            list.badLine = lineOf(list.bytes, got);
            list.reason = "the file cannot be read past it";
            return list;
        }
    }
    list.readWhole = size >= 0;
    if (!list.readWhole) {
        list.reason = "the file's size cannot be read";
        list.badLine = 1;
        return list;
    }
    const size_t zero = list.bytes.find('\0');
    if (zero != std::string::npos) {
        list.badLine = lineOf(list.bytes, zero);
        list.reason = "it holds a zero byte";
    }
    return list;
}

// The words of a line as the console reads them: the first up to a blank, each further one up to
// a blank or, when it begins with a double quote, up to the next one, taken without the quotes
// (blanks and all). False where the console refuses the line: a quote that is not closed, or an
// unquoted word that names a variable or a constant ("v_", "c_"), of which a ban list defines none.
bool consoleWords(const std::string& line, std::vector<std::string>& words) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    words.clear();
    size_t at = 0;
    for (;;) {
        while (at < line.size() && blank(line[at])) ++at;
        if (at == line.size()) return true;
        if (line[at] == '"' && !words.empty()) {
            const size_t close = line.find('"', at + 1);
            if (close == std::string::npos) return false;
            words.push_back(line.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            const size_t begin = at;
            while (at < line.size() && !blank(line[at])) ++at;
            words.push_back(line.substr(begin, at - begin));
            const std::string& word = words.back();
            if (words.size() > 1 && word.size() >= 2 && word[1] == '_' &&
                (word[0] == 'v' || word[0] == 'V' || word[0] == 'c' || word[0] == 'C'))
                return false;
        }
    }
}

// The address of a line "admin.addAddressToBanList <address>", or empty for any other line: the
// command takes one argument and reads its first word, as it does when the console runs the line.
std::string bannedAddressOf(const std::string& line) {
    std::vector<std::string> words;
    if (!consoleWords(line, words) || words.size() != 2) return std::string();
    if (zarn::compareIgnoreCase(words[0], kBanCommand) != 0) return std::string();
    std::string address;
    std::istringstream(words[1]) >> address;
    return address;
}

// Whether the rewrite keeps what the line says: a blank line, or a ban of an address the list
// takes. Any other line (an extra word, a host name, a comment) the rewrite would drop.
bool rewriteKeepsLine(const std::string& line) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
    return !bannableHost(bannedAddressOf(line)).empty();
}

// The lines of a readable file that the rewrite would drop: the first (1 for the first line) and
// how many; 0 and 0 when none.
std::pair<int, int> linesTheRewriteDrops(const std::string& bytes) {
    std::pair<int, int> dropped{0, 0};
    std::istringstream lines(bytes);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (rewriteKeepsLine(line)) continue;
        if (dropped.second++ == 0) dropped.first = number;
    }
    return dropped;
}

// The copy of refused lines: the earlier copy as it is, then each line of the file that it does not
// hold yet (blank lines left out), so a line is kept once however many starts refuse it.
std::string keptBanLines(const std::string& earlier, const std::string& bytes) {
    if (earlier.empty()) return bytes;
    std::set<std::string> held;
    std::istringstream earlierLines(earlier);
    for (std::string line; std::getline(earlierLines, line);) held.insert(line);
    std::string kept = earlier;
    if (kept.back() != '\n') kept += '\n';
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos || !held.insert(line).second) continue;
        kept += line + "\n";
    }
    return kept;
}

// The addresses of the ban list as the file holds them, in the list's order: a ban holds for the
// whole address, so the port the list shows is left out and the file reads back as it was written.
// An address that would not read back as one argument is left out of the file.
std::vector<std::string> savedBans(IGameServer* server) {
    std::vector<std::string> saved;
    std::list<std::string> addresses;
    if (server == nullptr || !server->getBanList(addresses)) return saved;
    for (std::string address : addresses) {
        const size_t colon = address.rfind(':');
        if (colon != std::string::npos && colon + 1 < address.size() &&
            address.find_first_not_of("0123456789", colon + 1) == std::string::npos)
            address.resize(colon);
        if (acceptScriptValue("banned address", address, false)) saved.push_back(address);
    }
    return saved;
}

std::vector<std::string> sorted(std::vector<std::string> addresses) {
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

// The file's text: one line a ban, leaving out those of `held` (sorted).
std::string banListText(const std::vector<std::string>& addresses, const std::vector<std::string>* held) {
    std::string text;
    for (const std::string& address : addresses)
        if (held == nullptr || !std::binary_search(held->begin(), held->end(), address))
            text += std::string(kBanCommand) + " " + address + "\n";
    return text;
}

}  // namespace

void Setup::loadBanList() {
    // Every line of the script adds one address: writing the whole file after each of them took
    // time and disk writes growing with the square of the list, and a start stopped half way left
    // the file cut short. It is written once, when the script has run.
    mBanListFrozen = mAddedBansFrozen = mBanListUnsaved = false;
    mFrozenBans.clear();
    const std::string path = getValidLoadSettingsDir(kBanListScript);
    const BanListFile file = readBanListFile(path);
    mLoadingBanList = true;
    mBanListChanged = false;
    std::ostringstream problem;
    if (file.lockedOut) {
        // Its bans cannot be read, so they cannot be kept either: the file stays as it is.
        mBanListFrozen = true;
        zarn::streamWarning() << kBanListScript << ": the file cannot be opened, so no ban is loaded and it is not "
                              << "rewritten while the server runs" << addedBansNote();
    } else {
        if (file.badLine == 0)
            runScript(path);
        else
            loadDamagedBanList(file.bytes);
        if (file.badLine != 0) {
            problem << "line " << file.badLine << " cannot be read (" << file.reason << ")";
        } else if (const auto [first, count] = linesTheRewriteDrops(file.bytes); count > 0) {
            // The console said why it refused each; the file as it was keeps them.
            problem << "line " << first;
            if (count > 1) problem << " and " << count - 1 << (count > 2 ? " more lines" : " more line");
            problem << (count > 1 ? " are not bans" : " is not a ban") << " the list keeps (admin.addAddressToBanList "
                    << "and an address of four dotted numbers)";
        }
        if (!problem.str().empty()) keepDamagedBanList(file.bytes, file.readWhole, problem.str());
    }
    if (mBanListFrozen) mFrozenBans = sorted(savedBans(runningGameServer()));
    const std::string added = loadAddedBans();
    mSavedBans = sorted(savedBans(runningGameServer()));
    const bool handed = takeOverHandedBans();
    mLoadingBanList = false;
    if (mBanListFrozen) {
        // The added bans' file is written when it does not read back to the bans in force.
        if (handed || (!mAddedBansFrozen && banListText(savedBans(runningGameServer()), &mFrozenBans) != added))
            writeBanList();
    } else if (handed || !problem.str().empty() || mBanListChanged || !added.empty()) {
        // The list now holds the added bans too: their file is emptied once the list is written.
        if (writeBanList() && !added.empty() && !mAddedBansFrozen)
            zarn::io::replaceFileContents(getValidSaveSettingsDir(kAddedBansFile), std::string());
    }
}

void Setup::loadDamagedBanList(const std::string& bytes) {
    // The server writes one ban a line, so every line stands by itself: each readable ban is
    // taken, also after the line that stopped the script. Other lines are not run.
    IGameServer* server = runningGameServer();
    if (server == nullptr) return;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        if (line.find('\0') != std::string::npos) continue;
        const std::string address = bannedAddressOf(line);
        if (!address.empty()) server->addAddressToBanList(address);
    }
}

void Setup::keepDamagedBanList(const std::string& bytes, bool readWhole, const std::string& problem) {
    const std::string name = std::string(kBanListScript) + kDamagedSuffix;
    std::ostringstream warning;
    warning << kBanListScript << ": " << problem << "; ";
    if (!readWhole) {
        // What could not be read cannot be kept: the file stays as it is for this run.
        mBanListFrozen = true;
        warning << "the readable bans are loaded and the file is not rewritten while the server runs"
                << addedBansNote();
        zarn::streamWarning() << warning.str();
        return;
    }
    // A copy an earlier start kept stays whole: this file's lines are added after its own.
    const std::string path = getValidSaveSettingsDir(name);
    const BanListFile earlier = readBanListFile(path);
    std::string kept;
    bool stored = false;
    if (earlier.lockedOut || (earlier.opened && !earlier.readWhole)) {
        kept = earlier.bytes;  // not replaced: what it holds could not be read back whole
    } else {
        kept = keptBanLines(earlier.bytes, bytes);
        stored = kept == earlier.bytes && earlier.opened ? true : zarn::io::replaceFileContents(path, kept);
    }
    if (!stored) {
        mBanListFrozen = true;
        warning << "the readable bans are loaded; the file as it was could not be kept in " << name
                << ", so it is not rewritten while the server runs" << addedBansNote();
    } else if (!earlier.opened || earlier.bytes.empty()) {
        warning << "the readable bans are loaded, the file as it was is kept in " << name
                << " and the ban list is written anew";
    } else {
        warning << "the readable bans are loaded, the file's lines are kept in " << name
                << " beside those an earlier start kept there, and the ban list is written anew";
    }
    zarn::streamWarning() << warning.str();
}

std::string Setup::loadAddedBans() {
    const BanListFile file = readBanListFile(getValidLoadSettingsDir(kAddedBansFile));
    if (file.lockedOut || (file.opened && file.badLine != 0)) {
        // What could not be read would be lost by a rewrite: the file stays as it is for this run.
        mAddedBansFrozen = true;
        zarn::streamWarning() << kAddedBansFile << ": "
                              << (file.lockedOut ? std::string("the file cannot be opened")
                                                 : "line " + std::to_string(file.badLine) + " cannot be read (" +
                                                       file.reason + ")")
                              << ", so it is not rewritten while the server runs";
    }
    loadDamagedBanList(file.bytes);
    return file.bytes;
}

void Setup::storeBanList() {
    if (mLoadingBanList) {
        mBanListChanged = true;
        return;
    }
    writeBanList();
}

bool Setup::writeBanList() {
    IGameServer* server = runningGameServer();
    std::list<std::string> listed;
    if (server == nullptr || !server->getBanList(listed)) return true;
    const std::vector<std::string> bans = savedBans(server);
    const char* const name = mBanListFrozen ? kAddedBansFile : kBanListScript;
    bool saved = false;
    if (mBanListFrozen && mAddedBansFrozen) {
        zarn::streamWarning() << kBanListScript << " and " << kAddedBansFile
                              << " are not rewritten while the server runs: the change of the ban list is not saved";
    } else {
        saved = zarn::io::replaceFileContents(getValidSaveSettingsDir(name),
                                              banListText(bans, mBanListFrozen ? &mFrozenBans : nullptr));
    }
    if (mBanListFrozen) {
        // The bans of the list that is not rewritten return at the next start.
        const std::vector<std::string> inForce = sorted(bans);
        if (!std::includes(inForce.begin(), inForce.end(), mFrozenBans.begin(), mFrozenBans.end()))
            zarn::streamWarning() << kBanListScript << " is not rewritten while the server runs: a ban it holds "
                                  << "that is removed now returns at the next start";
    }
    if (!saved && !mBanListUnsaved)
        zarn::streamWarning() << name << ": the ban list's change is not saved: it holds in this run and is written "
                              << "again at the next change, at a restart and at the stop; a restart that cannot "
                              << "write it hands it on to the new run, a stop that cannot ends with status 3";
    if (saved) mSavedBans = sorted(bans);
    mBanListUnsaved = !saved;
    return saved;
}

bool Setup::saveBanListAgain() { return !mBanListUnsaved || writeBanList(); }

std::string Setup::banChangesForRestart() {
    if (saveBanListAgain()) return std::string();
    size_t left = 0;
    const std::string changes = unsavedBanChanges(left);
    if (changes.empty() && left == 0) {
        mBanListUnsaved = false;  // the files hold the bans in force after all
        return std::string();
    }
    std::ostringstream warning;
    warning << kBanListScript << ": the ban list's change is still not saved: ";
    if (mExitAtRestart) {
        // No new run of this process takes it over: the stop says so by its status.
        zarn::streamWarning() << warning.str() << "it is lost with this run, which ends with status 3";
        return std::string();
    }
    warning << "the new run takes it over and writes it";
    if (left > 0)
        warning << "; " << left << (left > 1 ? " changes" : " change") << " beyond the first " << kUnsavedBansLimit
                << " bytes of them " << (left > 1 ? "are" : "is") << " lost";
    zarn::streamWarning() << warning.str();
    // The new run answers for the change now: it ends with status 3 when it cannot write it either.
    mBanListUnsaved = false;
    return changes;
}

std::string Setup::unsavedBanChanges(size_t& left) const {
    const std::vector<std::string> inForce = sorted(savedBans(runningGameServer()));
    std::vector<std::string> added, removed;
    std::set_difference(inForce.begin(), inForce.end(), mSavedBans.begin(), mSavedBans.end(),
                        std::back_inserter(added));
    std::set_difference(mSavedBans.begin(), mSavedBans.end(), inForce.begin(), inForce.end(),
                        std::back_inserter(removed));
    std::string changes;
    left = 0;
    const auto handOn = [&](char sign, const std::string& address) {
        if (changes.size() + address.size() + 2 > kUnsavedBansLimit) {
            ++left;
            return;
        }
        if (!changes.empty()) changes += ' ';
        changes += sign + address;
    };
    for (const std::string& address : removed)
        if (!mBanListFrozen || !std::binary_search(mFrozenBans.begin(), mFrozenBans.end(), address))
            handOn('-', address);
    for (const std::string& address : added) handOn('+', address);
    return changes;
}

bool Setup::takeOverHandedBans() {
    IGameServer* server = runningGameServer();
    const std::string handed = std::move(mHandedBans);
    mHandedBans.clear();
    if (server == nullptr || handed.empty()) return false;
    std::istringstream words(handed);
    int count = 0;
    for (std::string word; words >> word;) {
        // Each word is one ban's address; one of another form (the environment is this user's
        // own, but it reaches the program from outside) is refused by the ban list.
        if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) continue;
        if (word[0] == '+')
            server->addAddressToBanList(word.substr(1));
        else
            server->removeAddressFromBanList(word.substr(1));
        ++count;
    }
    if (count > 0)
        zarn::streamWarning() << kBanListScript << ": " << count << (count > 1 ? " changes" : " change")
                              << " of the ban list that the last run could not save " << (count > 1 ? "are" : "is")
                              << " taken over";
    return count > 0;
}

}  // namespace vosk::qv
