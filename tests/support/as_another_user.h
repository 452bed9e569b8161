// Another user of a shared machine, for the calling thread while the object lives: the files it
// makes are that user's and every permission check is made for that user (setfsuid/setfsgid), so
// root's privileges over files are given up meanwhile, as the system does with the identity. Only
// root can take another identity: acting() says whether it took (the test skips, saying so, when
// not).
#pragma once
#include <sys/fsuid.h>
#include <sys/types.h>
#include <unistd.h>

namespace kinovar::testing {

class AsAnotherUser {
 public:
  AsAnotherUser(uid_t user, gid_t group) {
    if (::geteuid() != 0) return;
    savedGroup_ = gid_t(::setfsgid(group));
    savedUser_ = uid_t(::setfsuid(user));
    // The call answers the identity before it; asked again, the one now held.
    acting_ = uid_t(::setfsuid(user)) == user;
  }
  ~AsAnotherUser() {
    if (savedUser_ == uid_t(-1)) return;
    ::setfsuid(savedUser_);
    ::setfsgid(savedGroup_);
  }
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;

  bool acting() const { return acting_; }

 private:
  uid_t savedUser_ = uid_t(-1);
  gid_t savedGroup_ = gid_t(-1);
  bool acting_ = false;
};

// The users of the shared folder cases: the colleague who owns the file, the one who owns the
// folder, and the one who exports (none of them the test's own).
constexpr uid_t kColleague = 64001;
constexpr uid_t kFolderOwner = 64002;
constexpr uid_t kExporter = 64003;
constexpr gid_t kTeam = 64000;

}  // namespace kinovar::testing
