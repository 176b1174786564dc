#pragma once
// STAND-IN for the analytics SDK's shared session: it records what it is
// told, in memory, and sends nothing anywhere. The application key is kept
// only to be compared (startedWith), never traced or written.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vostrelka::native {

class LocalyticsSession {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;  // in insertion order
  struct Tag {
    std::string name;
    bool hasAttributes = false;  // tagEvent:attributes: rather than tagEvent:
    Attributes attributes;
  };

  static LocalyticsSession& sharedLocalyticsSession();

  void startSession(const std::string& appKey);
  void tagEvent(const std::string& name);
  void tagEvent(const std::string& name, const Attributes& attributes);
  void tagScreen(const std::string& name);
  void resume();
  void close();
  void upload();

  // The records of a session that lasts for hours would fill the memory:
  // only the latest kKept of each kind (at least; at most twice as many)
  // are kept.
  static constexpr std::size_t kKept = 1000;

  // Every call by name ("startSession", "tagEvent", "tagScreen", "resume",
  // "close", "upload"), in order.
  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<Tag>& events() const { return events_; }
  const std::vector<std::string>& screens() const { return screens_; }
  bool open() const { return open_; }
  // Whether the last startSession got this key.
  bool startedWith(const std::string& appKey) const { return started_ && appKey_ == appKey; }
  // Forgets everything (tests).
  void reset();

 private:
  std::vector<std::string> calls_;
  std::vector<Tag> events_;
  std::vector<std::string> screens_;
  std::string appKey_;
  bool started_ = false;
  bool open_ = false;
};

}  // namespace vostrelka::native
