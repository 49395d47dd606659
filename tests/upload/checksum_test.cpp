// The content checksum over real JPEG files made with libjpeg-turbo's cjpeg and edited with
// exiftool: metadata edits leave it unchanged, damaged files give none, the end-of-image pair is
// found wherever the source's pieces split it, and it agrees with the service's own.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "common/pattern.h"
#include "common/subprocess.h"
#include "support/owned.h"
#include "upload/upload_fixture.h"

namespace glinto::test {
namespace {

// The checksum's hex, or empty when there is none.
std::string file_checksum(const std::string &path) {
  glinto::Owned<&Ndigest_release> digest(Ndigest_create(NDIGEST_MD5));
  if (glintoUploadComputeFileChecksum(path.c_str(), digest.get()) != 1) return {};
  char hex[NDIGEST_MD5_HEX_SIZE];
  return Ndigest_hex(digest.get(), hex) == NDIGEST_MD5_HEX_SIZE ? std::string(hex) : std::string();
}

// A source that hands out its bytes in pieces of the given sizes (the last size repeats).
struct Pieces {
  std::string bytes;
  std::vector<size_t> sizes;
  size_t offset = 0, next = 0;
};

int32_t pieces_read(Nchannel *channel, void *destination, int32_t capacity) {
  auto *p = static_cast<Pieces *>(NchannelGetEngine(channel));
  size_t size = p->sizes[std::min(p->next, p->sizes.size() - 1)];
  p->next++;
  size_t n = std::min({size, static_cast<size_t>(capacity), p->bytes.size() - p->offset});
  std::memcpy(destination, p->bytes.data() + p->offset, n);
  p->offset += n;
  return static_cast<int32_t>(n);
}

int32_t pieces_close(Nchannel *) { return 0; }

std::string channel_checksum(Pieces pieces, int64_t length = -1) {
  Nchannel *channel = NchannelInitGeneric("pieces", &pieces, pieces_read, nullptr, nullptr, pieces_close);
  NchannelSetLength(channel, length);
  glinto::Owned<&Ndigest_release> digest(Ndigest_create(NDIGEST_MD5));
  int32_t ok = glintoUploadComputeChannelChecksum(channel, digest.get());
  NchannelRelease(channel);
  char hex[NDIGEST_MD5_HEX_SIZE];
  return ok == 1 && Ndigest_hex(digest.get(), hex) == NDIGEST_MD5_HEX_SIZE ? std::string(hex) : std::string();
}

int run(const std::string &command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where a segment with this marker starts in a JPEG, or npos.
size_t segment_at(const std::string &jpeg, uint8_t marker) {
  size_t i = 2;
  while (i + 4 <= jpeg.size() && static_cast<uint8_t>(jpeg[i]) == 0xFF) {
    if (static_cast<uint8_t>(jpeg[i + 1]) == marker) return i;
    i += 2 + ((static_cast<uint8_t>(jpeg[i + 2]) << 8) | static_cast<uint8_t>(jpeg[i + 3]));
  }
  return std::string::npos;
}

std::string with_comment(const std::string &jpeg, size_t payload) {
  std::string segment = "\xFF\xFE";
  segment += static_cast<char>((payload + 2) >> 8);
  segment += static_cast<char>((payload + 2) & 0xFF);
  segment += std::string(payload, 'c');
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

class ChecksumTest : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    if (HasFatalFailure()) return;
    // Real encoders and editors, not hand-made files: without them this fails.
    for (const char *tool : {"cjpeg", "exiftool", "python3"})
      ASSERT_FALSE(Subprocess::find_program(tool).empty())
          << tool << " is missing (Debian: libjpeg-turbo-progs, libimage-exiftool-perl, python3)";
    base_ = make_jpeg("base.jpg", "");
    ASSERT_FALSE(base_.empty());
  }

  // A 128 x 128 picture of noise over a gradient, encoded by cjpeg with extra options.
  std::string make_jpeg(const std::string &name, const std::string &options) {
    std::string ppm = "P6\n128 128\n255\n";
    std::string noise = pattern_bytes(128 * 128 * 3, 11);
    for (size_t i = 0; i < noise.size(); i++)
      ppm += static_cast<char>((static_cast<uint8_t>(noise[i]) / 4) + (i / 384) % 190);
    std::string in = dir_.file(name + ".ppm"), out = dir_.file(name);
    if (!write_file(in, ppm)) return {};
    if (run("cjpeg -quality 92 " + options + " -outfile '" + out + "' '" + in + "'") != 0) return {};
    return out;
  }

  // A copy of the base file edited by exiftool with these arguments.
  std::string edited(const std::string &name, const std::string &arguments) {
    std::string path = dir_.file(name);
    EXPECT_TRUE(write_file(path, read_file(base_)));
    EXPECT_EQ(run("exiftool -q -overwrite_original " + arguments + " '" + path + "'"), 0) << arguments;
    return path;
  }

  std::string variant(const std::string &name, const std::string &bytes) {
    std::string path = dir_.file(name);
    EXPECT_TRUE(write_file(path, bytes));
    return path;
  }

  // The checksum the service recorded for a photo uploaded from path.
  std::string service_checksum(const std::string &path) {
    Done d = recorder_.wait(glintoUploadFile(env(), 0, path.c_str(), "p.jpg", nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, -1,
                                             Recorder::callback, &recorder_));
    std::string id = photo_id(d.body);
    HttpReply reply = loopback_http(service().http_port(), "GET", "/_test/uploads");
    JsonPtr photos(json_loads(reply.body.c_str(), 0, nullptr));
    size_t i;
    json_t *photo;
    json_array_foreach(json_object_get(photos.get(), "photos"), i, photo) {
      if (id == json_string_value(json_object_get(photo, "id")))
        return json_string_value(json_object_get(photo, "checksum"));
    }
    return "none";
  }

  std::string base_;
};

TEST_F(ChecksumTest, MetadataEditsLeaveTheChecksumUnchanged) {
  std::string base = file_checksum(base_);
  ASSERT_EQ(base.size(), 32u);
  const std::string edits[] = {
      "-Artist='A. Photographer' -ImageDescription='a fox' -DateTimeOriginal='2020:01:02 03:04:05'",
      "-Comment='a comment segment'",
      "-Comment=\"$(printf 'c%.0s' $(seq 1 3000))\" -Copyright='someone' -XMP:Title='fox'",
      "-all=",
  };
  int n = 0;
  for (const std::string &edit : edits) {
    SCOPED_TRACE(edit);
    std::string path = edited("edited" + std::to_string(n++) + ".jpg", edit);
    ASSERT_NE(read_file(path), read_file(base_)) << "exiftool changed nothing";
    EXPECT_EQ(file_checksum(path), base);
  }
  // A restart marker before the scan has no length and is passed over.
  std::string bytes = read_file(base_);
  EXPECT_EQ(file_checksum(variant("rst.jpg", bytes.substr(0, 2) + "\xFF\xD0" + bytes.substr(2))), base);
  // Pictures that differ have different checksums.
  EXPECT_NE(file_checksum(make_jpeg("other.jpg", "-quality 50")), base);
}

TEST_F(ChecksumTest, AgreesWithTheService) {
  // Everything after the first scan header counts, the later scans of a progressive file included.
  for (const std::string &path :
       {base_, make_jpeg("progressive.jpg", "-progressive"), edited("edited.jpg", "-Comment='x' -Artist='y'")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(file_checksum(path), service_checksum(path));
  }
  // The duplicate check finds the photo by the checksum of an edited copy.
  std::string copy = edited("copy.jpg", "-Comment='edited after the upload'");
  for (const auto &[hash, dup] : {std::pair{file_checksum(copy), 1}, std::pair{std::string(32, '0'), 0}}) {
    Done d = recorder_.wait(
        glintoUploadCheckDuplicate(env(), service().user().nsid.c_str(), hash.c_str(), Recorder::callback, &recorder_));
    ASSERT_EQ(d.code, 200) << d.body;
    JsonPtr reply(json_loads(d.body.c_str(), 0, nullptr));
    EXPECT_EQ(glintoGetUploadCheckDuplicateResult(reply.get()), dup) << d.body;
  }
}

TEST_F(ChecksumTest, OtherFilesAreDigestedWhole) {
  std::string png = dir_.file("image.png");
  ASSERT_EQ(run("python3 -c \"import struct,zlib,sys\n"
                "def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d))\n"
                "raw=b''.join(b'\\\\x00'+bytes((x*7+y*3)%256 for x in range(64*3)) for y in range(48))\n"
                "sys.stdout.buffer.write(b'\\\\x89PNG\\\\r\\\\n\\\\x1a\\\\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',64,"
                "48,8,2,0,0,0))"
                "+chunk(b'IDAT',zlib.compress(raw))+chunk(b'IEND',b''))\" > '" +
                png + "'"),
            0);
  std::string bytes = read_file(png);
  ASSERT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(file_checksum(png), md5_hex(bytes));
  EXPECT_EQ(file_checksum(variant("two.bin", "ab")), md5_hex("ab"));
  // A source that declares more than it delivers has no checksum.
  EXPECT_EQ(channel_checksum({bytes, {4096}}, static_cast<int64_t>(bytes.size())), md5_hex(bytes));
  EXPECT_EQ(channel_checksum({bytes, {4096}}, static_cast<int64_t>(bytes.size()) + 1), "");
}

TEST_F(ChecksumTest, DamagedFilesHaveNoChecksum) {
  std::string bytes = read_file(base_);
  size_t sos = segment_at(bytes, 0xDA);
  ASSERT_NE(sos, std::string::npos);
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
  std::string bad_length = bytes, huge_length = bytes, not_marker = bytes;
  bad_length[4] = 0, bad_length[5] = 1;  // the first segment's length below 2
  huge_length[4] = '\xFF', huge_length[5] = '\xFF';
  std::string small = bytes.substr(0, 2) + "\xFF\xE0\xFF\xF0" + "abc";  // longer than the file
  not_marker[2] = 0x00;
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte", "\xFF"},
      {"no start of scan: the end of image comes first", bytes.substr(0, sos) + "\xFF\xD9"},
      {"no start of scan: the file ends in the headers", bytes.substr(0, sos)},
      {"the scan header cut short", bytes.substr(0, sos + 6)},
      {"truncated before the end of image", bytes.substr(0, bytes.size() - 2)},
      {"truncated between the two bytes of the end of image", bytes.substr(0, bytes.size() - 1)},
      {"a length below 2", bad_length},
      {"a length past the end", small},
      {"a length past the end of a real file", huge_length.substr(0, 2000)},
      {"no marker where one must be", not_marker},
      {"a second start of image", bytes.substr(0, 2) + "\xFF\xD8" + bytes.substr(2)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(file_checksum(variant("bad.jpg", c.bytes)), "");
  }
  EXPECT_EQ(file_checksum(dir_.file("missing.jpg")), "");
  EXPECT_EQ(glintoUploadComputeFileChecksum(nullptr, nullptr), 0);
  EXPECT_EQ(glintoUploadComputeChannelChecksum(nullptr, nullptr), 0);
}

TEST_F(ChecksumTest, TheEndOfImageIsFoundWhereverThePiecesSplitIt) {
  std::string bytes = read_file(base_);
  std::string expected = file_checksum(base_);
  ASSERT_FALSE(expected.empty());
  // Data after the end of image is not part of the checksum.
  EXPECT_EQ(channel_checksum({bytes + "trailing\xFF\xD9", {65536}}), expected);
  EXPECT_EQ(channel_checksum({bytes, {1}}), expected) << "every byte a piece of its own";
  EXPECT_EQ(channel_checksum({bytes, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}}), expected);
  // One piece ends with the 0xFF of the end-of-image pair, the next starts with its 0xD9.
  EXPECT_EQ(channel_checksum({bytes, {bytes.size() - 1, 1}}), expected);
  EXPECT_EQ(channel_checksum({bytes, {2, bytes.size() - 3, 1}}), expected);
  // A 0xFF held back at the end of a piece that does not start the pair is digested.
  size_t sos = segment_at(bytes, 0xDA);
  size_t data = sos + 2 + ((static_cast<uint8_t>(bytes[sos + 2]) << 8) | static_cast<uint8_t>(bytes[sos + 3]));
  for (size_t i = data; i + 1 < bytes.size(); i++) {
    if (static_cast<uint8_t>(bytes[i]) == 0xFF && bytes[i + 1] == 0) {
      EXPECT_EQ(channel_checksum({bytes, {i + 1, 1}}), expected) << "split after the 0xFF at " << i;
      break;
    }
  }

  // Files whose end-of-image pair straddles 65536 (and 16384) bytes from the start, padded
  // with a comment segment to every nearby position.
  ASSERT_LT(bytes.size() + 4, 65536u - 16);
  for (size_t ff = 65536 - 8; ff <= 65536 + 8; ff++) {
    std::string padded = with_comment(bytes, ff + 2 - bytes.size() - 4);
    ASSERT_EQ(padded.size(), ff + 2);
    EXPECT_EQ(file_checksum(variant("padded.jpg", padded)), expected) << "0xFF at " << ff;
  }
}

}  // namespace
}  // namespace glinto::test
