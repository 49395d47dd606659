package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Function;
import java.util.function.LongFunction;
import java.util.function.Predicate;
import java.util.function.ToIntFunction;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The accessors' rules that the tables of ModelCases do not show on their own. */
class ModelEdgeTest {
    private static final String BARE_PHOTO = "{\"photo\": {\"id\": \"1\", \"secret\": \"s\", \"server\": \"2\", \"farm\": 3}}";

    private static final Map<String, ToIntFunction<GlintoPhoto>> FLAGS = new LinkedHashMap<>();

    @AfterAll
    static void stop() throws IOException {
        ModelCases.stop();
    }

    static {
        FLAGS.put("hasPeople", GlintoPhoto::hasPeople);
        FLAGS.put("canFavorite", GlintoPhoto::canFavorite);
        FLAGS.put("canComment", GlintoPhoto::canComment);
        FLAGS.put("canAddMetadata", GlintoPhoto::canAddMetadata);
        FLAGS.put("canPublicComment", GlintoPhoto::canPublicComment);
        FLAGS.put("canPublicAddMetadata", GlintoPhoto::canPublicAddMetadata);
        FLAGS.put("isPermissionToComment", GlintoPhoto::isPermissionToComment);
        FLAGS.put("isPermissionToAddMetadata", GlintoPhoto::isPermissionToAddMetadata);
        FLAGS.put("isPublic", GlintoPhoto::isPublic);
        FLAGS.put("canShare", GlintoPhoto::canShare);
        FLAGS.put("canPrint", GlintoPhoto::canPrint);
        FLAGS.put("canBlog", GlintoPhoto::canBlog);
        FLAGS.put("canDownload", GlintoPhoto::canDownload);
        FLAGS.put("isFriend", GlintoPhoto::isFriend);
        FLAGS.put("isFamily", GlintoPhoto::isFamily);
        FLAGS.put("isFavorite", GlintoPhoto::isFavorite);
    }

    @Test
    void theSixteenPhotoFlagsReadMinusOneWhenTheReplyNeverSetThem() {
        try (GlintoPhoto photo = TestParser.first("photo", BARE_PHOTO, GlintoPhoto::new)) {
            assertAll(FLAGS.entrySet().stream().map(f -> (Executable) () ->
                    assertEquals(-1, f.getValue().applyAsInt(photo), f.getKey())));
        }
        // With no object, the Java default of an int getter.
        try (GlintoPhoto none = new GlintoPhoto(0)) {
            assertAll(FLAGS.entrySet().stream().map(f -> (Executable) () ->
                    assertEquals(0, f.getValue().applyAsInt(none), f.getKey())));
        }
    }

    /** A group boolean, and the reply shape that carries it: a list row or the info reply. */
    record GroupFlag(String getter, Predicate<GlintoGroup> read, boolean row, String key) {
        @Override
        public String toString() {
            return getter;
        }
    }

    static final List<GroupFlag> GROUP_FLAGS = List.of(
            new GroupFlag("isInvitationOnly", GlintoGroup::isInvitationOnly, true, "invitation_only"),
            new GroupFlag("isEighteen", GlintoGroup::isEighteen, true, "eighteenplus"),
            new GroupFlag("isModerator", GlintoGroup::isModerator, false, "is_moderator"),
            new GroupFlag("isMember", GlintoGroup::isMember, false, "is_member"),
            new GroupFlag("isAdmin", GlintoGroup::isAdmin, false, "is_admin"),
            new GroupFlag("isPhotosOk", GlintoGroup::isPhotosOk, false, "restrictions.photos_ok"),
            new GroupFlag("isVideosOk", GlintoGroup::isVideosOk, false, "restrictions.videos_ok"),
            new GroupFlag("isImagesOk", GlintoGroup::isImagesOk, false, "restrictions.images_ok"),
            new GroupFlag("isScreensOk", GlintoGroup::isScreensOk, false, "restrictions.screens_ok"),
            new GroupFlag("isArtsOk", GlintoGroup::isArtsOk, false, "restrictions.art_ok"),
            new GroupFlag("isSafeOk", GlintoGroup::isSafeOk, false, "restrictions.safe_ok"),
            new GroupFlag("isModerateOk", GlintoGroup::isModerateOk, false, "restrictions.moderate_ok"),
            new GroupFlag("isRestrictionOk", GlintoGroup::isRestrictionOk, false, "restrictions.restricted_ok"),
            new GroupFlag("hasGeo", GlintoGroup::hasGeo, false, "restrictions.has_geo"),
            new GroupFlag("isPoolModerated", GlintoGroup::isPoolModerated, false, "ispoolmoderated"));

    /** A group whose flags of its shape are all 0 but one, which has the value given. */
    private static GlintoGroup groupWith(GroupFlag set, int value) {
        StringBuilder top = new StringBuilder();
        StringBuilder restrictions = new StringBuilder();
        for (GroupFlag f : GROUP_FLAGS) {
            if (f.row() != set.row()) {
                continue;
            }
            String v = f == set ? String.valueOf(value) : "0";
            if (f.key().startsWith("restrictions.")) {
                restrictions.append(restrictions.length() == 0 ? "" : ", ")
                        .append('"').append(f.key().substring(13)).append("\": ").append(v);
            } else {
                top.append(", \"").append(f.key()).append("\": ").append(v);
            }
        }
        String body = "\"id\": \"g@N02\", \"nsid\": \"g@N02\", \"name\": \"G\"" + top
                + (restrictions.length() > 0 ? ", \"restrictions\": {" + restrictions + "}" : "");
        return set.row() ? TestParser.first("groups", "{\"groups\": {\"group\": [{" + body + "}]}}", GlintoGroup::new)
                : TestParser.first("group", "{\"group\": {" + body + "}}", GlintoGroup::new);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("groupFlags")
    void aGroupFlagSetAloneReadsTrueThroughItsGetterOnly(GroupFlag set) {
        try (GlintoGroup group = groupWith(set, 1)) {
            assertAll(GROUP_FLAGS.stream().map(f -> (Executable) () ->
                    assertEquals(f == set, f.read().test(group), f.getter())));
        }
        // Only 1 counts as true for a group.
        try (GlintoGroup group = groupWith(set, 2)) {
            assertFalse(set.read().test(group), set.getter() + " of 2");
        }
    }

    static List<GroupFlag> groupFlags() {
        return GROUP_FLAGS;
    }

    @ParameterizedTest(name = "can_share {0}")
    @CsvSource({"1, true", "2, true", "-3, true", "0, false"})
    void anyNonZeroCanShareOfAServiceCounts(int value, boolean canShare) {
        String text = "{\"services\": {\"service\": [{\"id\": \"s\", \"service_type_id\": 1, \"can_share\": " + value
                + "}]}}";
        try (GlintoService service = TestParser.first("services", text, GlintoService::new)) {
            assertEquals(canShare, service.canShare());
        }
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"-86400", "-5000000000", "0", "1700000000", "4102444800"})
    void aCommentGivesItsWhole64BitDate(long date) {
        String text = "{\"id\": \"c\", \"content\": \"x\", \"date\": " + date + "}";
        try (GlintoComment comment = TestParser.first("madeComment", text, GlintoComment::new)) {
            assertEquals(date, comment.getDatecreate());
        }
    }

    @Test
    void aNegativeCommentDateOfAReplyStaysNegative() {
        String text = "{\"comments\": {\"comment\": [{\"id\": \"c\", \"_content\": \"x\", \"datecreate\": -86400}]}}";
        try (GlintoComment comment = TestParser.first("comments", text, GlintoComment::new)) {
            assertEquals(-86400L, comment.getDatecreate());
        }
    }

    @Test
    void aPhotoGivesItsDatesAsTheirLow32Bits() {
        long year2100 = 4102444800L;
        String text = "{\"id\": \"p\", \"uploaded\": " + year2100 + ", \"posted\": 1700000000, \"updated\": "
                + (year2100 + 1) + "}";
        try (GlintoPhoto photo = TestParser.first("madePhoto", text, GlintoPhoto::new)) {
            assertEquals((int) year2100, photo.getUploadedDate());
            assertTrue(photo.getUploadedDate() < 0, "a date after 2038 reads negative");
            assertEquals(year2100, Integer.toUnsignedLong(photo.getUploadedDate()));
            assertEquals(year2100 + 1, Integer.toUnsignedLong(photo.getLastUpdated()));
            assertEquals(1700000000, photo.getPostedDate());
        }
    }

    @Test
    void wrappersFromGettersOutliveTheirHolder() {
        String text = ModelCases.reply("alice", "glinto.activity.getContactsPhotos");
        GlintoPerson owner;
        List<GlintoComment> comments;
        GlintoPerson author;
        try (GlintoActivityComposite feed = TestParser.first("activity", text, GlintoActivityComposite::new)) {
            List<GlintoPhoto> photos = feed.getPhotoList();
            GlintoPhoto photo = photos.get(0);
            owner = photo.getOwner();
            comments = photo.getComments();
            GlintoModel.closeAll(photos);
        }
        try {
            // The photo and the feed are gone; what they held is still there for these wrappers.
            assertEquals(ModelCases.ERIN, owner.getNsid());
            author = comments.get(0).getAuthor();
            GlintoModel.closeAll(comments);
            assertEquals(ModelCases.CAROL, author.getNsid());
            author.close();
        } finally {
            owner.close();
            GlintoModel.closeAll(comments);
        }
        assertNull(owner.getNsid(), "a closed wrapper reads as no object");
        assertTrue(owner.isClosed());
    }

    @Test
    void emptyTextListsKeepTheirOwnRule() {
        // An activity with no photos has an empty id list; an error whose ids are none has none.
        String feed = "{\"photos\": {\"photo\": [{\"owner\": \"o@N01\", \"count\": 0, \"photos\": []}]}}";
        try (GlintoActivityComposite composite = TestParser.first("activity", feed, GlintoActivityComposite::new)) {
            List<GlintoActivity> items = composite.getActivityList();
            assertEquals(List.of(), items.get(0).getPhotoIdList());
            GlintoModel.closeAll(items);
        }
        String errors = "{\"codes\": {\"code\": [{\"_content\": 1, \"message\": \"m\", \"photo_ids\": [5001]}]}}";
        try (GlintoErrorInfo error = TestParser.first("errors", errors, GlintoErrorInfo::new)) {
            assertNull(error.getIds());
        }
    }

    /** Texts outside the BMP, and an unpaired surrogate that cannot be encoded. */
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "clef, emoji and an accent | Mosaic \uD83E\uDDE9 \uD834\uDD1E caf\u00e9 | Mosaic \uD83E\uDDE9 \uD834\uDD1E caf\u00e9",
        "a lone high surrogate     | x\uD800y                               | x\uFFFDy",
    })
    void textsCrossTheBoundaryWhole(String name, String given, String kept) {
        try (GlintoPerson person = TestParser.first("person", "{\"person\": {\"nsid\": \"n\"}}", GlintoPerson::new)) {
            assertTrue(person.setRealName(given));
            assertEquals(kept, person.getRealName());
        }
        // The same text in a reply, as the service writes it (UTF-8) and escaped in UTF-16.
        String escaped = kept.chars().mapToObj(c -> c < 128 ? String.valueOf((char) c) : String.format("\\u%04x", c))
                .reduce("", String::concat);
        for (String title : List.of(kept, escaped)) {
            String text = "{\"photo\": {\"id\": \"1\", \"secret\": \"s\", \"server\": \"2\", \"farm\": 3, "
                    + "\"title\": {\"_content\": \"" + title + "\"}}}";
            try (GlintoPhoto photo = TestParser.first("photo", text, GlintoPhoto::new)) {
                assertEquals(kept, photo.getTitle(), title);
            }
        }
    }

    /** A merge: the known target and the source that fills it, and what the target then reads. */
    record Merge<T extends GlintoModel>(String name, String parser, LongFunction<T> wrap, String target,
            String source, String other, Function<T, String> read, String filled, Function<T, String> kept,
            String keptValue, MergeCall<T> merge) {
        @Override
        public String toString() {
            return name;
        }
    }

    @FunctionalInterface
    interface MergeCall<T> {
        boolean merge(T target, T source);
    }

    static Stream<Merge<?>> merges() {
        return Stream.of(
                new Merge<>("photo", "photo", GlintoPhoto::new,
                        "{\"photo\": {\"id\": \"7\", \"secret\": \"s\", \"server\": \"1\", \"farm\": 1, \"title\": \"mine\"}}",
                        "{\"photo\": {\"id\": \"7\", \"secret\": \"s\", \"server\": \"1\", \"farm\": 1, \"title\": \"theirs\", "
                                + "\"description\": {\"_content\": \"filled\"}}}",
                        "{\"photo\": {\"id\": \"8\", \"secret\": \"s\", \"server\": \"1\", \"farm\": 1, "
                                + "\"description\": {\"_content\": \"other\"}}}",
                        GlintoPhoto::getDescription, "filled", GlintoPhoto::getTitle, "mine", GlintoPhoto::merge),
                new Merge<>("person", "person", GlintoPerson::new,
                        "{\"person\": {\"nsid\": \"n7\", \"username\": {\"_content\": \"mine\"}}}",
                        "{\"person\": {\"nsid\": \"n7\", \"username\": {\"_content\": \"theirs\"}, \"gender\": \"filled\"}}",
                        "{\"person\": {\"nsid\": \"n8\", \"gender\": \"other\"}}",
                        GlintoPerson::getGender, "filled", GlintoPerson::getUserName, "mine", GlintoPerson::merge),
                new Merge<>("group", "group", GlintoGroup::new,
                        "{\"group\": {\"id\": \"g7\", \"name\": {\"_content\": \"mine\"}}}",
                        "{\"group\": {\"id\": \"g7\", \"name\": {\"_content\": \"theirs\"}, \"rules\": {\"_content\": \"filled\"}}}",
                        "{\"group\": {\"id\": \"g8\", \"rules\": {\"_content\": \"other\"}}}",
                        GlintoGroup::getRules, "filled", GlintoGroup::getName, "mine", GlintoGroup::merge));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("merges")
    void aMergeFillsOnlyWhatTheTargetLacksFromTheSameEntity(Merge<?> m) {
        mergeOf(m);
    }

    private static <T extends GlintoModel> void mergeOf(Merge<T> m) {
        T target = TestParser.first(m.parser(), m.target(), m.wrap());
        T source = TestParser.first(m.parser(), m.source(), m.wrap());
        T other = TestParser.first(m.parser(), m.other(), m.wrap());
        try {
            assertFalse(m.merge().merge(target, other), "another entity");
            assertNull(m.read().apply(target), "another entity filled the target");
            assertFalse(m.merge().merge(target, null), "no source");
            assertTrue(m.merge().merge(target, source));
            assertEquals(m.filled(), m.read().apply(target));
            assertEquals(m.keptValue(), m.kept().apply(target), "what the target knew");
            source.close();
            assertFalse(m.merge().merge(target, source), "a closed source");
            target.close();
            assertFalse(m.merge().merge(target, other), "a closed target");
        } finally {
            GlintoModel.closeAll(List.of(target, source, other));
        }
    }
}
