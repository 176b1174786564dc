/*
 * Handles the answer to a rating prompt: the button handler looks up the store address in the
 * "apps" XML, records the rating, and hands the address to the runtime once isWebAddress accepts
 * it. The alert, its open flag and the listener id are static state shared by the whole program. A
 * failed lookup gives an empty link, which skips the opening but not the cleanup at the end.
 */
#include "utils/RateMeAlert.h"

#include <cctype>
#include <pugixml.hpp>

#include "assets/Assets.h"
#include "core/Config.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

std::shared_ptr<QVAlertExtension> RateMeAlert::_alert;
bool RateMeAlert::_alertOpen = false;
QVAlertExtension::ListenerId RateMeAlert::_listenerId = 0;

namespace {

// This game's page in the current store, from the "apps" data; "" when
// there is none.
std::string storeLink() {
  Assets::ByteArray bytes = Assets::getBinary("apps");
  if (!bytes) {
    rt::trace("[RateMeAlert] the store links \"apps\" are not loaded");
    return {};
  }
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_buffer(bytes->data(), bytes->size());
  if (!result) {
    rt::tracef("[RateMeAlert] the store links \"apps\" are malformed (", result.description(), " at byte ",
               result.offset, ")");
    return {};
  }
  // In pugixml a missing child or attribute reads as an empty one, so the chain needs no checks
  // and ends as "" for an unknown store.
  std::string link =
      doc.document_element().child("vostrelka").child(Config::store.c_str()).attribute("link").value();
  if (link.empty()) rt::tracef("[RateMeAlert] no store link for \"", Config::store, "\"");
  return link;
}

}  // namespace

void RateMeAlert::show() {}

bool RateMeAlert::isWebAddress(const std::string& url) {
  auto startsWith = [&](const char* scheme) {
    const std::size_t n = std::char_traits<char>::length(scheme);
    if (url.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  // Read as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
  // characters.
  for (unsigned char ch : url)
    if (ch < 0x20 || ch == 0x7F) return false;
  return startsWith("http://") || startsWith("https://");
}

void RateMeAlert::onAlertButtonClicked(QVAlertEvent& e) {
  if (e.buttonIndex == 1) {
    const std::string link = storeLink();
    // Stored whatever storeLink returned: the rating counts even when no page can be opened.
    SaveManager::setSetting(Settings::GAME_RATED, val::Value(true));
    if (!link.empty()) {
      if (!isWebAddress(link)) {
        rt::trace("[RateMeAlert] refusing to open a store link that is not an http or https address");
      } else if (rt::Runtime* runtime = rt::Runtime::current()) {
        runtime->openURL(link);
      } else {
        rt::tracef("[RateMeAlert] no runtime to open ", link);
      }
    }
  }
  if (_alert) _alert->removeEventListener(QVAlertEvent::ALERT_BUTTON_CLICKED, _listenerId);
  _listenerId = 0;
  _alertOpen = false;
}

}  // namespace vostrelka
