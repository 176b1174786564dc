/*
 * Turns the built-in data into the forms its callers take: the manifest is copied, while bitmap
 * spans point at the embedded bytes.
 */
#include "assets/Embed.h"

#include "assets/EmbedData.h"

namespace vostrelka {

std::vector<std::uint8_t> Embed::ASSETS_DICTIONNARY_XML() {
  std::string_view text = embed_data::manifestXml();
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::span<const unsigned char> Embed::bitmap(const std::string& name) {
  const embed_data::Bitmap* b = embed_data::bitmap(name);
  return b ? b->png : std::span<const unsigned char>{};
}

}  // namespace vostrelka
