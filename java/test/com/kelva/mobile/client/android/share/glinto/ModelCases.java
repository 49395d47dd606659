package com.kelva.mobile.client.android.share.glinto;

import static com.kelva.mobile.client.android.share.glinto.ModelTable.each;
import static com.kelva.mobile.client.android.share.glinto.ModelTable.with;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.LongFunction;

/**
 * The accessor tables of the 28 model classes over objects of known replies: the local photo
 * service's, from its seeded dataset, and a few written here for the shapes the service does
 * not send or for fields whose seeded values coincide (so that a row reading the wrong field
 * shows).
 *
 * <p>Fixed ids, owners and relationships are the dataset's structure and are written as they
 * are; cosmetic values (titles, secrets, dates, counts) are read from the reply itself.
 */
final class ModelCases {
    static final String ALICE = "10000001@N01";
    static final String BOB = "10000002@N01";
    static final String CAROL = "10000003@N01";
    static final String DAVE = "10000004@N01";
    static final String ERIN = "10000005@N01";
    static final String EXTRAS = "secret_h,secret_k,can_favorite,count_faves,foursquare,sharing,title_at_mention,"
            + "video_duration,icon_urls,sizes";
    static final String STATIC_HOST = "https://live.staticglinto.kelva.com/";

    private static PhotoService service;
    private static final Map<String, Glinto> clients = new HashMap<>();
    private static final Map<String, String> replies = new HashMap<>();

    private ModelCases() {
    }

    // ---- the service ------------------------------------------------------------------

    static synchronized void stop() throws IOException {
        for (Glinto g : clients.values()) {
            g.stop();
            g.close();
        }
        clients.clear();
        if (service != null) {
            service.close();
            service = null;
        }
    }

    /** The body of a call as the user, which must succeed; the same call is made once. */
    static synchronized String reply(String user, String method, String... params) {
        Map<String, String> args = new LinkedHashMap<>();
        for (int i = 0; i < params.length; i += 2) {
            args.put(params[i], params[i + 1]);
        }
        return replies.computeIfAbsent(user + " " + method + " " + args, key -> {
            try {
                if (service == null) {
                    service = PhotoService.start();
                }
                Glinto glinto = clients.computeIfAbsent(user, u -> {
                    Glinto g = service.client(u);
                    g.start();
                    return g;
                });
                Reply r = Reply.call(glinto, method, args);
                assertEquals(GlintoResponse.STATUS_OK, r.status(), method + " " + args);
                return new String(r.content(), StandardCharsets.UTF_8);
            } catch (IOException e) {
                throw new UncheckedIOException(e);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                throw new IllegalStateException(e);
            }
        });
    }

    // ---- reading expected values from a reply ----------------------------------------

    static String s(Object json, Object... path) {
        return (String) Json.at(json, path);
    }

    /** A number the service writes as a number or as digits. */
    static Integer i(Object json, Object... path) {
        Object v = Json.at(json, path);
        return v == null ? null : v instanceof String t ? Integer.valueOf(t) : Integer.valueOf(((Number) v).intValue());
    }

    static Long l(Object json, Object... path) {
        Object v = Json.at(json, path);
        return v == null ? null : v instanceof String t ? Long.valueOf(t) : Long.valueOf(((Number) v).longValue());
    }

    static Double d(Object json, Object... path) {
        return ((Number) Json.at(json, path)).doubleValue();
    }

    /** The member of a "sizes" "size" list with the label. */
    @SuppressWarnings("unchecked")
    static Map<String, Object> size(Object photo, String label) {
        for (Object size : (List<Object>) Json.at(photo, "sizes", "size")) {
            if (label.equals(Json.at(size, "label"))) {
                return (Map<String, Object>) size;
            }
        }
        throw new AssertionError("no size " + label);
    }

    static <T extends GlintoModel> ModelTable<T> table(String name, Class<T> type, LongFunction<T> wrap, String parser,
            String json) {
        return new ModelTable<>(name, type, wrap, () -> TestParser.first(parser, json, wrap));
    }

    // ---- the tables ----------------------------------------------------------------------

    static List<ModelTable<?>> all() {
        return List.of(photo(), video(), feedPhoto(), photoEveryFieldApart(), person(), photoset(),
                photosetEveryFieldApart(), group(), groupEveryFieldApart(), groupRowWithPhotos(), gallery(),
                galleryEveryFieldApart(), favorite(), photoExif(), photoExifEveryFieldApart(), comment(), activity(),
                activityComposite(), cursor(), event(), invitationEvent(), notification(), notificationOfAGroup(),
                notificationOfAPhotoset(), notificationOfAPerson(),
                tag(), service(), serviceEveryFlagApart(), videoStream(), photoContext(), geoPerms(), privacy(),
                safetyLevel(), safeSearch(), location(), titleEntity(), guestPassInfo(), videoInfo(), uploadTicket(),
                errorInfo(), experiment());
    }

    static ModelTable<GlintoPhoto> photo() {
        String text = reply("bob", "glinto.photos.getInfo", "photo_id", "5001", "extras", EXTRAS);
        Object p = Json.at(Json.parse(text), "photo");
        String large2048 = ((String) size(p, "Large 2048").get("source")).replaceFirst("^https?://[^/]+/", STATIC_HOST);
        return table("photo 5001 of alice, as bob", GlintoPhoto.class, GlintoPhoto::new, "photo", text)
                .text("native_getVenueId", GlintoPhoto::getVenueId, s(p, "venues", "venue", "id"))
                .text("native_getWoeId", GlintoPhoto::getWoeId, s(p, "venues", "venue", "woe_id"))
                .text("native_getPlaceId", GlintoPhoto::getPlaceId, s(p, "location", "place_id"))
                .text("native_getNeighbourhood", GlintoPhoto::getNeighbourhood,
                        s(p, "location", "neighbourhood", "_content"))
                .text("native_getRegion", GlintoPhoto::getRegion, s(p, "location", "region", "_content"))
                .text("native_getLocality", GlintoPhoto::getLocality, s(p, "location", "locality", "_content"))
                .text("native_getVenue", GlintoPhoto::getVenue, s(p, "venues", "venue", "_content"))
                .real("native_getLongitude", GlintoPhoto::getLongitude, d(p, "venues", "venue", "longitude"))
                .real("native_getLatitude", GlintoPhoto::getLatitude, d(p, "venues", "venue", "latitude"))
                .int32("native_getVideoDuration", GlintoPhoto::getVideoDuration, -1)
                .bool("native_isMediaReady", GlintoPhoto::isMediaReady, true)
                .int32("native_hasPeople", GlintoPhoto::hasPeople, 1)
                .int32("native_canFavorite", GlintoPhoto::canFavorite, 1)
                .int32("native_canComment", GlintoPhoto::canComment, i(p, "editability", "cancomment"))
                .int32("native_canAddMetadata", GlintoPhoto::canAddMetadata, i(p, "editability", "canaddmeta"))
                .int32("native_canPublicComment", GlintoPhoto::canPublicComment, i(p, "publiceditability", "cancomment"))
                .int32("native_canPublicAddMetadata", GlintoPhoto::canPublicAddMetadata,
                        i(p, "publiceditability", "canaddmeta"))
                // Only the owner is told the permissions: to bob they are flags the reply never set.
                .int32("native_isPermissionToComment", GlintoPhoto::isPermissionToComment, -1)
                .int32("native_isPermissionToAddMetadata", GlintoPhoto::isPermissionToAddMetadata, -1)
                .int32("native_isPublic", GlintoPhoto::isPublic, 1)
                .int32("native_canShare", GlintoPhoto::canShare, 1)
                .int32("native_canPrint", GlintoPhoto::canPrint, 0)
                .int32("native_canBlog", GlintoPhoto::canBlog, 1)
                .int32("native_canDownload", GlintoPhoto::canDownload, 1)
                .int32("native_isFriend", GlintoPhoto::isFriend, 0)
                .int32("native_isFamily", GlintoPhoto::isFamily, 0)
                .int32("native_isFavorite", GlintoPhoto::isFavorite, 0)
                .int32("native_getOriginalHeight", GlintoPhoto::getOriginalHeight, i(size(p, "Original"), "height"))
                .int32("native_getOriginalWidth", GlintoPhoto::getOriginalWidth, i(size(p, "Original"), "width"))
                .int32("native_getHeight", GlintoPhoto::getHeight, i(size(p, "Large 2048"), "height"))
                .int32("native_getWidth", GlintoPhoto::getWidth, i(size(p, "Large 2048"), "width"))
                .int32("native_getFavCount", GlintoPhoto::getFavCount, i(p, "count_faves"))
                .int32("native_getViewCount", GlintoPhoto::getViewCount, i(p, "views"))
                .int32("native_getCommentCount", GlintoPhoto::getCommentCount, i(p, "comments", "_content"))
                .text("native_getTitle", GlintoPhoto::getTitle, s(p, "title", "_content"))
                .get("native_getAvailableSizes", GlintoPhoto::getAvailableSizes, 0xFFF, -1)
                .text("native_getDescription", GlintoPhoto::getDescription, s(p, "description", "_content"))
                .text("native_getSecret", GlintoPhoto::getSecret, s(p, "secret"))
                .text("native_getId", GlintoPhoto::getId, "5001")
                .text("native_getServer", GlintoPhoto::getServer, s(p, "server"))
                .text("native_getOriginalFormat", GlintoPhoto::getOriginalFormat, "jpg")
                .text("native_getOriginalSecret", GlintoPhoto::getOriginalSecret, s(p, "originalsecret"))
                .text("native_getTakenDate", GlintoPhoto::getTakenDate, s(p, "dates", "taken"))
                .int32("native_getUploadedDate", GlintoPhoto::getUploadedDate, i(p, "dateuploaded"))
                .int32("native_getLastUpdated", GlintoPhoto::getLastUpdated, i(p, "dates", "lastupdate"))
                .int32("native_getPostedDate", GlintoPhoto::getPostedDate, i(p, "dates", "posted"))
                .int32("native_getLicense", GlintoPhoto::getLicense, i(p, "license"))
                .int32("native_getModerationMode", GlintoPhoto::getModerationMode, i(p, "visibility", "moderation_mode"))
                .int32("native_getHiddenInfo", GlintoPhoto::getHiddenInfo, i(p, "visibility", "hidden"))
                .int32("native_getContentType", GlintoPhoto::getContentType, i(p, "visibility", "content_type"))
                .int32("native_getSafetyLevel", GlintoPhoto::getSafetyLevel, i(p, "safety_level"))
                .int32("native_getRotation", GlintoPhoto::getRotation, i(p, "rotation"))
                .int32("native_getTakenGranularity", GlintoPhoto::getTakenGranularity, i(p, "dates", "takengranularity"))
                .int32("native_getFarm", GlintoPhoto::getFarm, i(p, "farm"))
                .text("native_getUrl", ph -> ph.getUrl(2048), large2048)
                .bool("native_isVideo", GlintoPhoto::isVideo, false)
                .held("native_getOwner", ph -> with(ph.getOwner(), GlintoPerson::getNsid), ALICE)
                .held("native_getVideoInfo", GlintoPhoto::getVideoInfo, null)
                // The title mentions nobody: the reply's empty list is kept.
                .held("native_getTitleEntityList", ph -> each(ph.getTitleEntityList(), GlintoTitleEntity::getNsid),
                        List.of())
                .held("native_getShareServices", ph -> each(ph.getShareServices(), GlintoService::getTypeId),
                        List.of(1, 2, 3, 4))
                .held("native_getFaves", GlintoPhoto::getFaves, null)
                .held("native_getComments", GlintoPhoto::getComments, null);
    }

    static ModelTable<GlintoPhoto> video() {
        String text = reply("alice", "glinto.photos.getInfo", "photo_id", "5008", "extras", EXTRAS);
        Object v = Json.at(Json.parse(text), "photo");
        return table("video 5008, as its owner alice", GlintoPhoto.class, GlintoPhoto::new, "photo", text)
                .bool("native_isVideo", GlintoPhoto::isVideo, true)
                .int32("native_getVideoDuration", GlintoPhoto::getVideoDuration, i(v, "video_duration"))
                .held("native_getVideoInfo", ph -> with(ph.getVideoInfo(), GlintoVideoInfo::getDuration),
                        i(v, "video", "duration"))
                .text("native_getOriginalFormat", GlintoPhoto::getOriginalFormat, "mp4")
                .int32("native_isPermissionToComment", GlintoPhoto::isPermissionToComment,
                        i(v, "permissions", "permcomment"))
                .int32("native_isPermissionToAddMetadata", GlintoPhoto::isPermissionToAddMetadata,
                        i(v, "permissions", "permaddmeta"))
                .int32("native_canFavorite", GlintoPhoto::canFavorite, 0)
                .int32("native_canPrint", GlintoPhoto::canPrint, 1)
                .text("native_getVenueId", GlintoPhoto::getVenueId, null)
                .text("native_getWoeId", GlintoPhoto::getWoeId, s(v, "location", "woeid"))
                .real("native_getLatitude", GlintoPhoto::getLatitude, d(v, "location", "latitude"))
                .real("native_getLongitude", GlintoPhoto::getLongitude, d(v, "location", "longitude"));
    }

    static ModelTable<GlintoPhoto> feedPhoto() {
        String text = reply("alice", "glinto.activity.getContactsPhotos");
        Object p = Json.at(Json.parse(text), "photos", "photo", 0, "photos", 0);
        return new ModelTable<>("photo 5038 of erin's feed item", GlintoPhoto.class, GlintoPhoto::new, () -> {
            try (GlintoActivityComposite feed = TestParser.first("activity", text, GlintoActivityComposite::new)) {
                List<GlintoPhoto> photos = feed.getPhotoList();
                GlintoModel.closeAll(photos.subList(1, photos.size()));
                return photos.get(0);
            }
        })
                .text("native_getId", GlintoPhoto::getId, "5038")
                .held("native_getOwner", ph -> with(ph.getOwner(), GlintoPerson::getNsid), ERIN)
                .held("native_getComments", ph -> each(ph.getComments(), GlintoComment::getId),
                        List.of(s(p, "comments", 0, "id"), s(p, "comments", 1, "id")))
                .held("native_getFaves", ph -> each(ph.getFaves(), GlintoPerson::getNsid), List.of(BOB))
                .held("native_getShareServices", ph -> each(ph.getShareServices(), GlintoService::getTypeId),
                        List.of(1, 2, 3, 4))
                .int32("native_getCommentCount", GlintoPhoto::getCommentCount, i(p, "count_comments"))
                .int32("native_getFavCount", GlintoPhoto::getFavCount, i(p, "count_faves"))
                .int32("native_getViewCount", GlintoPhoto::getViewCount, i(p, "count_views"))
                .int32("native_getUploadedDate", GlintoPhoto::getUploadedDate, i(p, "dateupload"));
    }

    /** Every number of the photo different from every other, so that each row shows its own field. */
    static final String PHOTO_APART = """
            {"photo": {"id": "9001", "secret": "s9001", "server": "901", "farm": 5, "dateuploaded": "1700000101",
             "isfavorite": 21, "license": "3", "safety_level": "2", "rotation": 90,
             "owner": {"nsid": "90000001@N01", "username": "nine"},
             "title": {"_content": "T9001"}, "description": {"_content": "D9001"},
             "visibility": {"ispublic": 22, "isfriend": 23, "isfamily": 24, "content_type": 4, "hidden": 6,
                            "moderation_mode": 7},
             "dates": {"posted": "1700000102", "taken": "2023-11-14 22:15:01", "takengranularity": "8",
                       "lastupdate": "1700000103"},
             "views": "31", "count_faves": "37", "comments": {"_content": "36"},
             "editability": {"cancomment": 25, "canaddmeta": 26},
             "publiceditability": {"cancomment": 27, "canaddmeta": 28},
             "usage": {"candownload": 29, "canblog": 30, "canprint": 32, "canshare": 33},
             "can_favorite": 34, "people": {"haspeople": 35},
             "permissions": {"permcomment": 38, "permaddmeta": 39},
             "media": "photo", "media_status": "ready", "originalsecret": "o9001", "originalformat": "png",
             "video_duration": "41",
             "location": {"latitude": 11.5, "longitude": 12.5,
                          "locality": {"_content": "Locality9"}, "region": {"_content": "Region9"},
                          "neighbourhood": {"_content": "Neighbourhood9"}, "place_id": "P9", "woeid": "W9"},
             "venues": {"venue": {"id": "V9", "_content": "Venue9", "woe_id": "VW9"}},
             "sizes": {"size": [{"label": "Medium", "width": 500, "height": 400},
                                {"label": "Original", "width": 1200, "height": 960}]}}}
            """;

    static ModelTable<GlintoPhoto> photoEveryFieldApart() {
        return table("a photo whose every field differs", GlintoPhoto.class, GlintoPhoto::new, "photo", PHOTO_APART)
                .text("native_getVenueId", GlintoPhoto::getVenueId, "V9")
                .text("native_getWoeId", GlintoPhoto::getWoeId, "VW9")
                .text("native_getPlaceId", GlintoPhoto::getPlaceId, "P9")
                .text("native_getNeighbourhood", GlintoPhoto::getNeighbourhood, "Neighbourhood9")
                .text("native_getRegion", GlintoPhoto::getRegion, "Region9")
                .text("native_getLocality", GlintoPhoto::getLocality, "Locality9")
                .text("native_getVenue", GlintoPhoto::getVenue, "Venue9")
                .real("native_getLongitude", GlintoPhoto::getLongitude, 12.5)
                .real("native_getLatitude", GlintoPhoto::getLatitude, 11.5)
                .int32("native_getVideoDuration", GlintoPhoto::getVideoDuration, 41)
                .int32("native_isFavorite", GlintoPhoto::isFavorite, 21)
                .int32("native_isPublic", GlintoPhoto::isPublic, 22)
                .int32("native_isFriend", GlintoPhoto::isFriend, 23)
                .int32("native_isFamily", GlintoPhoto::isFamily, 24)
                .int32("native_canComment", GlintoPhoto::canComment, 25)
                .int32("native_canAddMetadata", GlintoPhoto::canAddMetadata, 26)
                .int32("native_canPublicComment", GlintoPhoto::canPublicComment, 27)
                .int32("native_canPublicAddMetadata", GlintoPhoto::canPublicAddMetadata, 28)
                .int32("native_canDownload", GlintoPhoto::canDownload, 29)
                .int32("native_canBlog", GlintoPhoto::canBlog, 30)
                .int32("native_canPrint", GlintoPhoto::canPrint, 32)
                .int32("native_canShare", GlintoPhoto::canShare, 33)
                .int32("native_canFavorite", GlintoPhoto::canFavorite, 34)
                .int32("native_hasPeople", GlintoPhoto::hasPeople, 35)
                .int32("native_isPermissionToComment", GlintoPhoto::isPermissionToComment, 38)
                .int32("native_isPermissionToAddMetadata", GlintoPhoto::isPermissionToAddMetadata, 39)
                .int32("native_getViewCount", GlintoPhoto::getViewCount, 31)
                .int32("native_getCommentCount", GlintoPhoto::getCommentCount, 36)
                .int32("native_getFavCount", GlintoPhoto::getFavCount, 37)
                .int32("native_getOriginalHeight", GlintoPhoto::getOriginalHeight, 960)
                .int32("native_getOriginalWidth", GlintoPhoto::getOriginalWidth, 1200)
                .int32("native_getHeight", GlintoPhoto::getHeight, 400)
                .int32("native_getWidth", GlintoPhoto::getWidth, 500)
                .get("native_getAvailableSizes", GlintoPhoto::getAvailableSizes,
                        GlintoPhoto.SIZE_MEDIUM | GlintoPhoto.SIZE_ORIGINAL, -1)
                .text("native_getTitle", GlintoPhoto::getTitle, "T9001")
                .text("native_getDescription", GlintoPhoto::getDescription, "D9001")
                .text("native_getSecret", GlintoPhoto::getSecret, "s9001")
                .text("native_getId", GlintoPhoto::getId, "9001")
                .text("native_getServer", GlintoPhoto::getServer, "901")
                .text("native_getOriginalFormat", GlintoPhoto::getOriginalFormat, "png")
                .text("native_getOriginalSecret", GlintoPhoto::getOriginalSecret, "o9001")
                .text("native_getTakenDate", GlintoPhoto::getTakenDate, "2023-11-14 22:15:01")
                .int32("native_getUploadedDate", GlintoPhoto::getUploadedDate, 1700000101)
                .int32("native_getPostedDate", GlintoPhoto::getPostedDate, 1700000102)
                .int32("native_getLastUpdated", GlintoPhoto::getLastUpdated, 1700000103)
                .int32("native_getLicense", GlintoPhoto::getLicense, 3)
                .int32("native_getSafetyLevel", GlintoPhoto::getSafetyLevel, 2)
                .int32("native_getContentType", GlintoPhoto::getContentType, 4)
                .int32("native_getHiddenInfo", GlintoPhoto::getHiddenInfo, 6)
                .int32("native_getModerationMode", GlintoPhoto::getModerationMode, 7)
                .int32("native_getTakenGranularity", GlintoPhoto::getTakenGranularity, 8)
                .int32("native_getRotation", GlintoPhoto::getRotation, 90)
                .int32("native_getFarm", GlintoPhoto::getFarm, 5)
                .text("native_getUrl", ph -> ph.getUrl(500), STATIC_HOST + "5/901/9001_s9001.jpg")
                .held("native_getOwner", ph -> with(ph.getOwner(), GlintoPerson::getUserName), "nine");
    }

    static ModelTable<GlintoPerson> person() {
        String text = reply("alice", "glinto.people.getInfo", "user_id", BOB);
        Object p = Json.at(Json.parse(text), "person");
        ModelTable<GlintoPerson> t = table("bob, as alice", GlintoPerson.class, GlintoPerson::new, "person", text)
                .text("native_getWebsiteUrl", GlintoPerson::getWebsiteUrl, "https://bob.example.com/")
                .text("native_getWebsiteName", GlintoPerson::getWebsiteName, s(p, "profile_website", "name"))
                .text("native_getUserName", GlintoPerson::getUserName, "bob")
                .text("native_getTimeZoneOffset", GlintoPerson::getTimeZoneOffset, "+01:00")
                .text("native_getTimeZoneLabel", GlintoPerson::getTimeZoneLabel, "Lagos")
                .text("native_getRealName", GlintoPerson::getRealName, "Bob Okafor")
                .get("native_getPhotosViews", GlintoPerson::getPhotosViews, i(p, "photos", "views", "_content"), -1)
                .text("native_getPhotosFirstDateTaken", GlintoPerson::getPhotosFirstDateTaken,
                        s(p, "photos", "firstdatetaken", "_content"))
                .int64("native_getPhotosFirstDate", GlintoPerson::getPhotosFirstDate,
                        l(p, "photos", "firstdate", "_content"))
                .get("native_getPhotosCount", GlintoPerson::getPhotosCount, i(p, "photos", "count", "_content"), -1)
                .text("native_getNsid", GlintoPerson::getNsid, BOB)
                .text("native_getLocation", GlintoPerson::getLocation, "Lagos, Nigeria")
                .get("native_getIsPro", GlintoPerson::getIsPro, 0, -1)
                .get("native_getIsIgnored", GlintoPerson::getIsIgnored, 0, -1)
                // Alice marked bob as a friend, not as family.
                .get("native_getIsFriend", GlintoPerson::getIsFriend, 1, -1)
                .get("native_getIsFamily", GlintoPerson::getIsFamily, 0, -1)
                .get("native_getIsContact", GlintoPerson::getIsContact, 1, -1)
                .text("native_getIconUrlSmall", GlintoPerson::getIconUrlSmall, s(p, "iconurls", "small"))
                .text("native_getIconUrlRetina", GlintoPerson::getIconUrlRetina, s(p, "iconurls", "retina"))
                .text("native_getIconUrlMedium", GlintoPerson::getIconUrlMedium, s(p, "iconurls", "medium"))
                .text("native_getIconUrlLarge", GlintoPerson::getIconUrlLarge, s(p, "iconurls", "large"))
                .text("native_getIconUrlDefault", GlintoPerson::getIconUrlDefault, s(p, "iconurls", "default"))
                .get("native_getIconServer", GlintoPerson::getIconServer, i(p, "iconserver"), -1)
                .get("native_getIconFarm", GlintoPerson::getIconFarm, i(p, "iconfarm"), -1)
                .get("native_getGroupsCount", GlintoPerson::getGroupsCount, 2, -1)
                .get("native_getGroupsAdminCount", GlintoPerson::getGroupsAdminCount, 1, -1)
                .text("native_getGender", GlintoPerson::getGender, "M")
                .get("native_getFollowing", GlintoPerson::getFollowing, i(p, "contacts"), -1)
                .get("native_getFollower", GlintoPerson::getFollower, i(p, "reverse_contacts"), -1)
                .get("native_getFavoritesCount", GlintoPerson::getFavoritesCount, i(p, "favorites_count"), -1)
                .text("native_getDescription", GlintoPerson::getDescription, s(p, "description", "_content"))
                // Bob has no cover photo.
                .text("native_getCoverPhotoUrl", GlintoPerson::getCoverPhotoUrl, null)
                .get("native_getCoverPhotoServer", GlintoPerson::getCoverPhotoServer, -1, -1)
                .get("native_getCoverPhotoFarm", GlintoPerson::getCoverPhotoFarm, -1, -1)
                .get("native_getAlbumsCount", GlintoPerson::getAlbumsCount, 2, -1)
                .copy(GlintoPerson::copy);
        // Every value apart from every other and from bob's, texts outside the BMP among them.
        String[] texts = {"WebsiteUrl", "WebsiteName", "UserName", "TimeZoneOffset", "TimeZoneLabel", "RealName",
            "PhotosFirstDateTaken", "Nsid", "Location", "IconUrlSmall", "IconUrlRetina", "IconUrlMedium",
            "IconUrlLarge", "IconUrlDefault", "Gender", "Description", "CoverPhotoUrl"};
        for (String name : texts) {
            String value = name + " \uD83D\uDCF7 \u00e9";
            t.put("native_set" + name, (GlintoPerson o, String v) -> callSet(o, name, String.class, v),
                    o -> (String) callGet(o, name), value);
        }
        String[] ints = {"PhotosViews", "PhotosCount", "IsPro", "IsIgnored", "IsFriend", "IsFamily", "IsContact",
            "IconServer", "IconFarm", "GroupsCount", "GroupsAdminCount", "Following", "Follower", "FavoritesCount",
            "CoverPhotoServer", "CoverPhotoFarm", "AlbumsCount"};
        for (int k = 0; k < ints.length; k++) {
            String name = ints[k];
            t.put("native_set" + name, (GlintoPerson o, Integer v) -> callSet(o, name, int.class, v),
                    o -> (Integer) callGet(o, name), 700 + k);
        }
        return t.put("native_setPhotosFirstDate", GlintoPerson::setPhotosFirstDate, GlintoPerson::getPhotosFirstDate,
                4102444800L);
    }

    /** The person's setter and getter of a field by name (its 35 fields make 70 accessors). */
    private static boolean callSet(GlintoPerson person, String field, Class<?> type, Object value) {
        try {
            return (Boolean) GlintoPerson.class.getMethod("set" + field, type).invoke(person, value);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }

    private static Object callGet(GlintoPerson person, String field) {
        try {
            return GlintoPerson.class.getMethod("get" + field).invoke(person);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }

    static ModelTable<GlintoPhotoSet> photoset() {
        String text = reply("alice", "glinto.photosets.getInfo", "photoset_id", "72157000000000001");
        Object s = Json.at(Json.parse(text), "photoset");
        return table("photoset Stockholm Winter", GlintoPhotoSet.class, GlintoPhotoSet::new, "photoset", text)
                .bool("native_isAutoUploads", GlintoPhotoSet::isAutoUploads, false)
                .int32("native_canComment", GlintoPhotoSet::canComment, 1)
                .int64("native_getDateUpdate", GlintoPhotoSet::getDateUpdate, l(s, "date_update"))
                .int64("native_getDateCreate", GlintoPhotoSet::getDateCreate, l(s, "date_create"))
                .int32("native_getCountComments", GlintoPhotoSet::getCountComments, i(s, "count_comments"))
                .int32("native_getCountViews", GlintoPhotoSet::getCountViews, i(s, "count_views"))
                .int32("native_getCountVideos", GlintoPhotoSet::getCountVideos, 0)
                .int32("native_getCountPhotos", GlintoPhotoSet::getCountPhotos, 4)
                .text("native_getDescription", GlintoPhotoSet::getDescription, s(s, "description", "_content"))
                .text("native_getTitle", GlintoPhotoSet::getTitle, "Stockholm Winter")
                .int32("native_getCoverphotoserver", GlintoPhotoSet::getCoverphotoserver, i(s, "coverphoto_server"))
                .int32("native_getCoverphotofarm", GlintoPhotoSet::getCoverphotofarm, i(s, "coverphoto_farm"))
                .int32("native_getFarm", GlintoPhotoSet::getFarm, i(s, "farm"))
                .text("native_getServer", GlintoPhotoSet::getServer, s(s, "server"))
                .text("native_getSecret", GlintoPhotoSet::getSecret, s(s, "secret"))
                .text("native_getId", GlintoPhotoSet::getId, "72157000000000001")
                .held("native_getPrimary", ps -> with(ps.getPrimary(), GlintoPhoto::getId), "5002")
                .held("native_getOwner", ps -> with(ps.getOwner(), GlintoPerson::getNsid), ALICE);
    }

    static ModelTable<GlintoPhotoSet> photosetEveryFieldApart() {
        String text = """
                {"photoset": {"id": "7200", "owner": "n7@N01", "username": "seven", "primary": "9007",
                 "secret": "s7", "server": "707", "farm": 3, "count_photos": 11, "count_videos": 12,
                 "count_views": "13", "count_comments": "14", "can_comment": 15, "date_create": "1700000201",
                 "date_update": "1700000202", "title": {"_content": "T7"}, "description": {"_content": "D7"},
                 "coverphoto_server": "16", "coverphoto_farm": 17, "auto_upload": 1}}
                """;
        return table("a photoset whose every field differs", GlintoPhotoSet.class, GlintoPhotoSet::new, "photoset",
                text)
                .bool("native_isAutoUploads", GlintoPhotoSet::isAutoUploads, true)
                .int32("native_canComment", GlintoPhotoSet::canComment, 15)
                .int64("native_getDateUpdate", GlintoPhotoSet::getDateUpdate, 1700000202L)
                .int64("native_getDateCreate", GlintoPhotoSet::getDateCreate, 1700000201L)
                .int32("native_getCountComments", GlintoPhotoSet::getCountComments, 14)
                .int32("native_getCountViews", GlintoPhotoSet::getCountViews, 13)
                .int32("native_getCountVideos", GlintoPhotoSet::getCountVideos, 12)
                .int32("native_getCountPhotos", GlintoPhotoSet::getCountPhotos, 11)
                .text("native_getDescription", GlintoPhotoSet::getDescription, "D7")
                .text("native_getTitle", GlintoPhotoSet::getTitle, "T7")
                .int32("native_getCoverphotoserver", GlintoPhotoSet::getCoverphotoserver, 16)
                .int32("native_getCoverphotofarm", GlintoPhotoSet::getCoverphotofarm, 17)
                .int32("native_getFarm", GlintoPhotoSet::getFarm, 3)
                .text("native_getServer", GlintoPhotoSet::getServer, "707")
                .text("native_getSecret", GlintoPhotoSet::getSecret, "s7")
                .text("native_getId", GlintoPhotoSet::getId, "7200")
                .held("native_getPrimary", ps -> with(ps.getPrimary(), GlintoPhoto::getId), "9007")
                .held("native_getOwner", ps -> with(ps.getOwner(), GlintoPerson::getUserName), "seven");
    }

    static ModelTable<GlintoGroup> group() {
        String text = reply("alice", "glinto.groups.getInfo", "group_id", "20000001@N02");
        Object g = Json.at(Json.parse(text), "group");
        return table("group Street Photography, as alice", GlintoGroup.class, GlintoGroup::new, "group", text)
                .text("native_getCoverPhotoUrl", GlintoGroup::getCoverPhotoUrl, s(g, "coverphoto_url", "s"))
                .int32("native_getPrivacy", GlintoGroup::getPrivacy, 3)
                .int32("native_getCountTopics", GlintoGroup::getCountTopics, i(g, "topic_count", "_content"))
                .int32("native_getThrottleCount", GlintoGroup::getThrottleCount, 5)
                .int32("native_getThrottleRemaining", GlintoGroup::getThrottleRemaining, i(g, "throttle", "remaining"))
                .int32("native_getCountPools", GlintoGroup::getCountPools, 5)
                .int32("native_getCountMembers", GlintoGroup::getCountMembers, 3)
                .bool("native_isInvitationOnly", GlintoGroup::isInvitationOnly, false)
                .bool("native_isEighteen", GlintoGroup::isEighteen, false)
                // Alice is a member, neither moderator nor admin.
                .bool("native_isModerator", GlintoGroup::isModerator, false)
                .bool("native_isMember", GlintoGroup::isMember, true)
                .bool("native_isAdmin", GlintoGroup::isAdmin, false)
                .bool("native_isPhotosOk", GlintoGroup::isPhotosOk, true)
                .bool("native_isVideosOk", GlintoGroup::isVideosOk, false)
                .bool("native_isImagesOk", GlintoGroup::isImagesOk, true)
                .bool("native_isScreensOk", GlintoGroup::isScreensOk, true)
                .bool("native_isArtsOk", GlintoGroup::isArtsOk, true)
                .bool("native_isSafeOk", GlintoGroup::isSafeOk, true)
                .bool("native_isModerateOk", GlintoGroup::isModerateOk, true)
                .bool("native_isRestrictionOk", GlintoGroup::isRestrictionOk, false)
                .bool("native_hasGeo", GlintoGroup::hasGeo, true)
                .bool("native_isPoolModerated", GlintoGroup::isPoolModerated, false)
                .int32("native_getIconServer", GlintoGroup::getIconServer, i(g, "iconserver"))
                .int32("native_getIconFarm", GlintoGroup::getIconFarm, i(g, "iconfarm"))
                .text("native_getThrottleMode", GlintoGroup::getThrottleMode, "day")
                .text("native_getModeratorRole", GlintoGroup::getModeratorRole, s(g, "roles", "moderator"))
                .text("native_getAdminRole", GlintoGroup::getAdminRole, s(g, "roles", "admin"))
                .text("native_getMemberRole", GlintoGroup::getMemberRole, s(g, "roles", "member"))
                .text("native_getLanguage", GlintoGroup::getLanguage, s(g, "lang"))
                .text("native_getRules", GlintoGroup::getRules, "No staged shots. One photo per day.")
                .text("native_getDescription", GlintoGroup::getDescription, "Candid moments from streets everywhere.")
                .text("native_getName", GlintoGroup::getName, "Street Photography")
                .text("native_getId", GlintoGroup::getId, "20000001@N02")
                .held("native_getPhotos", GlintoGroup::getPhotos, null);
    }

    static ModelTable<GlintoGroup> groupEveryFieldApart() {
        String text = """
                {"group": {"id": "g8@N02", "iconserver": "801", "iconfarm": 2, "lang": "L8",
                 "name": {"_content": "N8"}, "description": {"_content": "D8"}, "rules": {"_content": "R8"},
                 "members": {"_content": "803"}, "pool_count": {"_content": "804"},
                 "topic_count": {"_content": "805"}, "privacy": {"_content": "1"},
                 "roles": {"member": "M8", "moderator": "Mo8", "admin": "A8"},
                 "throttle": {"count": 806, "mode": "week", "remaining": 807},
                 "coverphoto_url": {"s": "C8"}}}
                """;
        return table("a group whose every field differs", GlintoGroup.class, GlintoGroup::new, "group", text)
                .text("native_getCoverPhotoUrl", GlintoGroup::getCoverPhotoUrl, "C8")
                .int32("native_getPrivacy", GlintoGroup::getPrivacy, 1)
                .int32("native_getCountTopics", GlintoGroup::getCountTopics, 805)
                .int32("native_getThrottleCount", GlintoGroup::getThrottleCount, 806)
                .int32("native_getThrottleRemaining", GlintoGroup::getThrottleRemaining, 807)
                .int32("native_getCountPools", GlintoGroup::getCountPools, 804)
                .int32("native_getCountMembers", GlintoGroup::getCountMembers, 803)
                .int32("native_getIconServer", GlintoGroup::getIconServer, 801)
                .int32("native_getIconFarm", GlintoGroup::getIconFarm, 2)
                .text("native_getThrottleMode", GlintoGroup::getThrottleMode, "week")
                .text("native_getModeratorRole", GlintoGroup::getModeratorRole, "Mo8")
                .text("native_getAdminRole", GlintoGroup::getAdminRole, "A8")
                .text("native_getMemberRole", GlintoGroup::getMemberRole, "M8")
                .text("native_getLanguage", GlintoGroup::getLanguage, "L8")
                .text("native_getRules", GlintoGroup::getRules, "R8")
                .text("native_getDescription", GlintoGroup::getDescription, "D8")
                .text("native_getName", GlintoGroup::getName, "N8")
                .text("native_getId", GlintoGroup::getId, "g8@N02");
    }

    static ModelTable<GlintoGroup> groupRowWithPhotos() {
        String text = """
                {"groups": {"group": [{"nsid": "g9@N02", "name": "With photos", "iconfarm": 1, "iconserver": "1",
                 "photos": {"photo": [
                   {"id": "9101", "owner": "o1@N01", "secret": "a", "server": "1", "farm": 1, "title": "one"},
                   {"id": "9102", "owner": "o2@N01", "secret": "b", "server": "1", "farm": 1, "title": "two"}]}}]}}
                """;
        return table("a group row with pool photos", GlintoGroup.class, GlintoGroup::new, "groups", text)
                .text("native_getId", GlintoGroup::getId, "g9@N02")
                .held("native_getPhotos", g -> each(g.getPhotos(), GlintoPhoto::getId), List.of("9101", "9102"));
    }

    static ModelTable<GlintoGallery> gallery() {
        String text = reply("alice", "glinto.galleries.getInfo", "gallery_id", "10000002-72157700000000001");
        Object g = Json.at(Json.parse(text), "gallery");
        return table("bob's gallery Best of the North", GlintoGallery.class, GlintoGallery::new, "gallery", text)
                .text("native_getCountComments", GlintoGallery::getCountComments, s(g, "count_comments"))
                .text("native_getCountViews", GlintoGallery::getCountViews, s(g, "count_views"))
                .text("native_getCountVideos", GlintoGallery::getCountVideos, "0")
                .get("native_getPrimaryPhotoFarm", GlintoGallery::getPrimaryPhotoFarm, i(g, "primary_photo_farm"), 0)
                .text("native_getCountPhotos", GlintoGallery::getCountPhotos, "4")
                .int32("native_getIconFarm", GlintoGallery::getIconFarm, i(g, "iconfarm"))
                .text("native_getIconServer", GlintoGallery::getIconServer, s(g, "iconserver"))
                .text("native_getPrimaryPhotoSecret", GlintoGallery::getPrimaryPhotoSecret, s(g, "primary_photo_secret"))
                .text("native_getPrimaryPhotoServer", GlintoGallery::getPrimaryPhotoServer, s(g, "primary_photo_server"))
                .text("native_getDescription", GlintoGallery::getDescription, s(g, "description", "_content"))
                .text("native_getTitle", GlintoGallery::getTitle, "Best of the North")
                .text("native_getDateUpdate", GlintoGallery::getDateUpdate, s(g, "date_update"))
                .text("native_getDateCreate", GlintoGallery::getDateCreate, s(g, "date_create"))
                .text("native_getPrimaryPhotoId", GlintoGallery::getPrimaryPhotoId, "5001")
                .text("native_getUsername", GlintoGallery::getUsername, "bob")
                .text("native_getOwner", GlintoGallery::getOwner, BOB)
                .text("native_getId", GlintoGallery::getId, "10000002-72157700000000001");
    }

    static ModelTable<GlintoGallery> galleryEveryFieldApart() {
        String text = """
                {"gallery": {"id": "G1", "owner": "O1", "username": "U1", "iconserver": "IS1", "iconfarm": 61,
                 "date_create": "DC1", "date_update": "DU1", "count_photos": "CP1", "count_videos": "CV1",
                 "count_views": "CW1", "count_comments": "CC1", "title": {"_content": "T1"},
                 "description": {"_content": "D1"}, "primary_photo_id": "PI1", "primary_photo_server": "PS1",
                 "primary_photo_farm": 62, "primary_photo_secret": "PX1"}}
                """;
        return table("a gallery whose every field differs", GlintoGallery.class, GlintoGallery::new, "gallery", text)
                .text("native_getCountComments", GlintoGallery::getCountComments, "CC1")
                .text("native_getCountViews", GlintoGallery::getCountViews, "CW1")
                .text("native_getCountVideos", GlintoGallery::getCountVideos, "CV1")
                .int32("native_getPrimaryPhotoFarm", GlintoGallery::getPrimaryPhotoFarm, 62)
                .text("native_getCountPhotos", GlintoGallery::getCountPhotos, "CP1")
                .int32("native_getIconFarm", GlintoGallery::getIconFarm, 61)
                .text("native_getIconServer", GlintoGallery::getIconServer, "IS1")
                .text("native_getPrimaryPhotoSecret", GlintoGallery::getPrimaryPhotoSecret, "PX1")
                .text("native_getPrimaryPhotoServer", GlintoGallery::getPrimaryPhotoServer, "PS1")
                .text("native_getDescription", GlintoGallery::getDescription, "D1")
                .text("native_getTitle", GlintoGallery::getTitle, "T1")
                .text("native_getDateUpdate", GlintoGallery::getDateUpdate, "DU1")
                .text("native_getDateCreate", GlintoGallery::getDateCreate, "DC1")
                .text("native_getPrimaryPhotoId", GlintoGallery::getPrimaryPhotoId, "PI1")
                .text("native_getUsername", GlintoGallery::getUsername, "U1")
                .text("native_getOwner", GlintoGallery::getOwner, "O1")
                .text("native_getId", GlintoGallery::getId, "G1");
    }

    static ModelTable<GlintoFavorite> favorite() {
        String text = reply("alice", "glinto.photos.getFavorites", "photo_id", "5002");
        Object f = Json.at(Json.parse(text), "photo", "person", 0);
        return table("carol's fave of 5002", GlintoFavorite.class, GlintoFavorite::new, "favorites", text)
                .int32("native_getIconServer", GlintoFavorite::getIconServer, i(f, "iconserver"))
                .int32("native_getIconFarm", GlintoFavorite::getIconFarm, i(f, "iconfarm"))
                .text("native_getFavoriteDate", GlintoFavorite::getFavoriteDate, s(f, "favedate"))
                .text("native_getUserName", GlintoFavorite::getUserName, "carol")
                .text("native_getNsid", GlintoFavorite::getNsid, CAROL);
    }

    static ModelTable<GlintoPhotoExif> photoExif() {
        String text = reply("alice", "glinto.photos.getExif", "photo_id", "5002");
        Object e = Json.at(Json.parse(text), "photo", "exif", 2);
        return new ModelTable<>("the exposure entry of 5002", GlintoPhotoExif.class, GlintoPhotoExif::new, () -> {
            // The camera leads the list, then the reply's entries in order.
            List<GlintoPhotoExif> entries = TestParser.all("exif", text, GlintoPhotoExif::new);
            GlintoPhotoExif exposure = entries.get(3);
            GlintoModel.closeAll(entries.stream().filter(x -> x != exposure).toList());
            return exposure;
        })
                .text("native_getClean", GlintoPhotoExif::getClean, null)
                .text("native_getRaw", GlintoPhotoExif::getRaw, s(e, "raw", "_content"))
                .text("native_getLabel", GlintoPhotoExif::getLabel, "Exposure")
                .text("native_getTag", GlintoPhotoExif::getTag, "ExposureTime")
                .int32("native_getTagSpaceId", GlintoPhotoExif::getTagSpaceId, 1)
                .text("native_getTagSpace", GlintoPhotoExif::getTagSpace, "ExifIFD");
    }

    static ModelTable<GlintoPhotoExif> photoExifEveryFieldApart() {
        String text = """
                {"photo": {"id": "1", "exif": [{"tagspace": "TS", "tagspaceid": 7, "tag": "TG", "label": "LB",
                 "raw": {"_content": "RW"}, "clean": {"_content": "CL"}}]}}
                """;
        return table("an EXIF entry whose every field differs", GlintoPhotoExif.class, GlintoPhotoExif::new, "exif",
                text)
                .text("native_getClean", GlintoPhotoExif::getClean, "CL")
                .text("native_getRaw", GlintoPhotoExif::getRaw, "RW")
                .text("native_getLabel", GlintoPhotoExif::getLabel, "LB")
                .text("native_getTag", GlintoPhotoExif::getTag, "TG")
                .get("native_getTagSpaceId", GlintoPhotoExif::getTagSpaceId, 7, 0)
                .text("native_getTagSpace", GlintoPhotoExif::getTagSpace, "TS");
    }

    static ModelTable<GlintoComment> comment() {
        String text = reply("alice", "glinto.photos.comments.getList", "photo_id", "5002");
        Object c = Json.at(Json.parse(text), "comments", "comment", 0);
        return table("dave's comment on 5002", GlintoComment.class, GlintoComment::new, "comments", text)
                .int64("native_getDatecreate", GlintoComment::getDatecreate, l(c, "datecreate"))
                .text("native_getPremlink", GlintoComment::getPremlink, s(c, "permalink"))
                .text("native_getPathalias", GlintoComment::getPathalias, "dave")
                .text("native_getContent", GlintoComment::getContent, s(c, "_content"))
                .text("native_getId", GlintoComment::getId, s(c, "id"))
                .held("native_getAuthor", cm -> with(cm.getAuthor(), a -> a.getNsid() + " " + a.getUserName()),
                        DAVE + " dave");
    }

    static ModelTable<GlintoActivity> activity() {
        String text = reply("alice", "glinto.activity.getContactsPhotos");
        Object a = Json.at(Json.parse(text), "photos", "photo", 0);
        return new ModelTable<>("erin's feed item", GlintoActivity.class, GlintoActivity::new, () -> {
            try (GlintoActivityComposite feed = TestParser.first("activity", text, GlintoActivityComposite::new)) {
                List<GlintoActivity> items = feed.getActivityList();
                GlintoModel.closeAll(items.subList(1, items.size()));
                return items.get(0);
            }
        })
                .int32("native_getTime", GlintoActivity::getTime, i(a, "time"))
                .text("native_getBatchId", GlintoActivity::getBatchId, s(a, "batchid"))
                .text("native_getOwnerId", GlintoActivity::getOwnerId, ERIN)
                .int32("native_isRecommended", GlintoActivity::isRecommended, 1)
                .int32("native_getRecentPhotoCount", GlintoActivity::getRecentPhotoCount, 1)
                .held("native_getPhotoIdList", GlintoActivity::getPhotoIdList, List.of("5038"));
    }

    static ModelTable<GlintoActivityComposite> activityComposite() {
        String text = reply("alice", "glinto.activity.getContactsPhotos");
        Object items = Json.at(Json.parse(text), "photos", "photo");
        int count = ((List<?>) items).size();
        List<String> owners = new java.util.ArrayList<>();
        List<String> photos = new java.util.ArrayList<>();
        for (int k = 0; k < count; k++) {
            owners.add(s(items, k, "owner"));
            for (Object p : (List<?>) Json.at(items, k, "photos")) {
                photos.add(s(p, "id"));
            }
        }
        return table("alice's contacts' feed", GlintoActivityComposite.class, GlintoActivityComposite::new,
                "activity", text)
                .held("native_getActivityList", f -> each(f.getActivityList(), GlintoActivity::getOwnerId), owners)
                .held("native_getPhotoList", f -> each(f.getPhotoList(), GlintoPhoto::getId), photos)
                .held("native_getPersonList", f -> each(f.getPersonList(), GlintoPerson::getNsid), owners);
    }

    static ModelTable<GlintoCursor> cursor() {
        String text = reply("alice", "glinto.photos.search", "user_id", ALICE, "per_page", "5", "page", "2");
        return table("page 2 of alice's photos, 5 a page", GlintoCursor.class, GlintoCursor::new, "cursor", text)
                .int32("native_getPerPage", GlintoCursor::getPerPage, 5)
                .int32("native_getCurrentPage", GlintoCursor::getCurrentPage, 2)
                .int32("native_getPageTotal", GlintoCursor::getPageTotal, 3)
                .int32("native_getTotal", GlintoCursor::getTotal, 12);
    }

    /** The notification of photo 5011 (the first of alice's), with its events. */
    private static String notifications() {
        return reply("alice", "glinto.activity.recentByType");
    }

    static ModelTable<GlintoEvent> event() {
        String text = notifications();
        Object e = Json.at(Json.parse(text), "items", "item", 0, "activity", "event", 1);
        return new ModelTable<>("bob's comment on 5011", GlintoEvent.class, GlintoEvent::new, () -> {
            List<GlintoNotification> all = TestParser.all("notifications", text, GlintoNotification::new);
            try {
                List<GlintoEvent> events = all.get(0).getEvents();
                GlintoModel.closeAll(events.stream().filter(x -> x != events.get(1)).toList());
                return events.get(1);
            } finally {
                GlintoModel.closeAll(all);
            }
        })
                .text("native_getGroupName", GlintoEvent::getGroupName, null)
                .text("native_getGroupId", GlintoEvent::getGroupId, null)
                .text("native_getService", GlintoEvent::getService, null)
                .int64("native_getDateadded", GlintoEvent::getDateadded, l(e, "dateadded"))
                .int32("native_getIconfarm", GlintoEvent::getIconfarm, i(e, "iconfarm"))
                .text("native_getCommentid", GlintoEvent::getCommentid, s(e, "commentid"))
                .text("native_getContent", GlintoEvent::getContent, s(e, "_content"))
                .text("native_getRealname", GlintoEvent::getRealname, "Bob Okafor")
                .int32("native_getIconserver", GlintoEvent::getIconserver, i(e, "iconserver"))
                .text("native_getPersonname", GlintoEvent::getPersonname, null)
                .text("native_getPerson", GlintoEvent::getPerson, null)
                .text("native_getUsername", GlintoEvent::getUsername, "bob")
                .text("native_getUser", GlintoEvent::getUser, BOB)
                .text("native_getType", GlintoEvent::getType, "comment");
    }

    static ModelTable<GlintoEvent> invitationEvent() {
        String text = notifications();
        return new ModelTable<>("carol's invitation of 5005 to a group", GlintoEvent.class, GlintoEvent::new, () -> {
            List<GlintoNotification> all = TestParser.all("notifications", text, GlintoNotification::new);
            try {
                for (GlintoNotification n : all) {
                    List<GlintoEvent> events = n.getEvents();
                    if ("group_invite".equals(events.get(0).getType())) {
                        return events.get(0);
                    }
                    GlintoModel.closeAll(events);
                }
                throw new AssertionError("no invitation among alice's notifications");
            } finally {
                GlintoModel.closeAll(all);
            }
        })
                .text("native_getGroupName", GlintoEvent::getGroupName, "Street Photography")
                .text("native_getGroupId", GlintoEvent::getGroupId, "20000001@N02")
                .text("native_getUser", GlintoEvent::getUser, CAROL)
                .text("native_getType", GlintoEvent::getType, "group_invite");
    }

    static ModelTable<GlintoNotification> notification() {
        String text = notifications();
        Object n = Json.at(Json.parse(text), "items", "item", 0);
        List<String> kinds = ((List<?>) Json.at(n, "activity", "event")).stream().map(e -> s(e, "type")).toList();
        return table("alice's notification of 5011", GlintoNotification.class, GlintoNotification::new,
                "notifications", text)
                .text("native_getType", GlintoNotification::getType, "photo")
                .held("native_getGroup", GlintoNotification::getGroup, null)
                .held("native_getPhotoset", GlintoNotification::getPhotoset, null)
                .held("native_getPhoto", x -> with(x.getPhoto(), GlintoPhoto::getId), "5011")
                .held("native_getPerson", GlintoNotification::getPerson, null)
                .held("native_getEvents", x -> each(x.getEvents(), GlintoEvent::getType), kinds);
    }

    /** Notifications of the subjects that alice's have none of, in the shape of the service's. */
    static final String NOTIFICATIONS_OF_OTHER_SUBJECTS = """
            {"items": {"item": [
              {"type": "group", "id": "g5@N02", "name": "Five", "iconfarm": 2, "iconserver": "52",
               "activity": {"event": [{"type": "join", "user": "u5@N01", "username": "five"}]}},
              {"type": "photoset", "id": "7205", "primary": "9205", "secret": "s", "server": "1", "farm": 1,
               "title": {"_content": "Set five"},
               "activity": {"event": [{"type": "comment", "user": "u6@N01", "username": "six"}]}},
              {"type": "person", "nsid": "u7@N01", "username": "seven",
               "activity": {"event": [{"type": "contact", "user": "u7@N01", "username": "seven"}]}}]}}
            """;

    private static GlintoNotification notificationAt(int index) {
        List<GlintoNotification> all = TestParser.all("notifications", NOTIFICATIONS_OF_OTHER_SUBJECTS,
                GlintoNotification::new);
        GlintoModel.closeAll(all.stream().filter(n -> n != all.get(index)).toList());
        return all.get(index);
    }

    static ModelTable<GlintoNotification> notificationOfAGroup() {
        return new ModelTable<>("a notification of a group", GlintoNotification.class, GlintoNotification::new,
                () -> notificationAt(0))
                .text("native_getType", GlintoNotification::getType, "group")
                .held("native_getGroup", x -> with(x.getGroup(), g -> g.getId() + " " + g.getName()), "g5@N02 Five")
                .held("native_getPhoto", GlintoNotification::getPhoto, null);
    }

    static ModelTable<GlintoNotification> notificationOfAPhotoset() {
        return new ModelTable<>("a notification of a photoset", GlintoNotification.class, GlintoNotification::new,
                () -> notificationAt(1))
                .held("native_getPhotoset", x -> with(x.getPhotoset(), ps -> ps.getId() + " " + ps.getTitle()),
                        "7205 Set five")
                .held("native_getGroup", GlintoNotification::getGroup, null);
    }

    static ModelTable<GlintoNotification> notificationOfAPerson() {
        return new ModelTable<>("a notification of a person", GlintoNotification.class, GlintoNotification::new,
                () -> notificationAt(2))
                .held("native_getPerson", x -> with(x.getPerson(), p -> p.getNsid() + " " + p.getUserName()),
                        "u7@N01 seven")
                .held("native_getEvents", x -> each(x.getEvents(), GlintoEvent::getType), List.of("contact"));
    }

    static ModelTable<GlintoTag> tag() {
        String text = reply("alice", "glinto.tags.getListPhoto", "photo_id", "5002");
        Object t = Json.at(Json.parse(text), "photo", "tags", "tag", 0);
        return table("alice's first tag of 5002", GlintoTag.class, GlintoTag::new, "tags", text)
                .text("native_getRaw", GlintoTag::getRaw, s(t, "raw"))
                .get("native_getMachineTag", GlintoTag::getMachineTag, 0, -1)
                .text("native_getId", GlintoTag::getId, s(t, "id"))
                .text("native_getContent", GlintoTag::getContent, s(t, "_content"))
                .text("native_getAuthorName", GlintoTag::getAuthorName, "alice")
                .text("native_getAuthor", GlintoTag::getAuthor, ALICE)
                .put("native_setRaw", GlintoTag::setRaw, GlintoTag::getRaw, "Raw \uD83C\uDFF7")
                .put("native_setMachineTag", GlintoTag::setMachineTag, GlintoTag::getMachineTag, 1)
                .put("native_setId", GlintoTag::setId, GlintoTag::getId, "id-2")
                .put("native_setContent", GlintoTag::setContent, GlintoTag::getContent, "content-2")
                .put("native_setAuthorName", GlintoTag::setAuthorName, GlintoTag::getAuthorName, "name-2")
                .put("native_setAuthor", GlintoTag::setAuthor, GlintoTag::getAuthor, "author-2")
                .copy(GlintoTag::copy);
    }

    static ModelTable<GlintoService> service() {
        String text = reply("alice", "glinto.sharing.getServices");
        return table("alice's Facebook", GlintoService.class, GlintoService::new, "services", text)
                .bool("native_privateGuestPassRequired", GlintoService::privateGuestPassRequired, false)
                .bool("native_friendGuestPassRequired", GlintoService::friendGuestPassRequired, false)
                .bool("native_familyGuestPassRequired", GlintoService::familyGuestPassRequired, false)
                .bool("native_guestPassRequired", GlintoService::guestPassRequired, false)
                .text("native_getType", GlintoService::getType, "social")
                .bool("native_canShare", GlintoService::canShare, true)
                .text("native_getName", GlintoService::getName, "alice on Facebook")
                .text("native_getTitle", GlintoService::getTitle, "Facebook")
                .int32("native_getTypeId", GlintoService::getTypeId, 1)
                .text("native_getServiceId", GlintoService::getServiceId, "10000001-fb");
    }

    /** Each service sets one flag: the row that reads another flag shows. */
    static ModelTable<GlintoService> serviceEveryFlagApart() {
        String text = """
                {"services": {"service": [{"id": "S1", "service_type_id": 9, "can_share": 0, "guestpass_required": 1,
                 "available_guestpasses": {"guestpass": [{"_content": "family"}]}}]}}
                """;
        return table("a service that asks a guest pass for family photos only", GlintoService.class,
                GlintoService::new, "services", text)
                .bool("native_privateGuestPassRequired", GlintoService::privateGuestPassRequired, false)
                .bool("native_friendGuestPassRequired", GlintoService::friendGuestPassRequired, false)
                .bool("native_familyGuestPassRequired", GlintoService::familyGuestPassRequired, true)
                .bool("native_guestPassRequired", GlintoService::guestPassRequired, true)
                .bool("native_canShare", GlintoService::canShare, false)
                .int32("native_getTypeId", GlintoService::getTypeId, 9);
    }

    static ModelTable<GlintoVideoStream> videoStream() {
        String info = reply("alice", "glinto.photos.getInfo", "photo_id", "5008", "extras", EXTRAS);
        String secret = s(Json.parse(info), "photo", "secret");
        String text = reply("alice", "glinto.video.getStreamInfo", "photo_id", "5008", "secret", secret);
        Object st = Json.at(Json.parse(text), "streams", "stream", 0);
        return table("the first stream of 5008", GlintoVideoStream.class, GlintoVideoStream::new, "streams", text)
                .text("native_getUrl", GlintoVideoStream::getUrl, s(st, "_content"))
                .text("native_getType", GlintoVideoStream::getType, "orig");
    }

    static ModelTable<GlintoPhotoContext> photoContext() {
        String text = reply("alice", "glinto.photos.getAllContexts", "photo_id", "5002");
        return table("the contexts of 5002", GlintoPhotoContext.class, GlintoPhotoContext::new, "context", text)
                .held("native_getGroupList", c -> each(c.getGroupList(), GlintoGroup::getId), List.of("20000002@N02"))
                .held("native_getAlbumList", c -> each(c.getAlbumList(), GlintoPhotoSet::getId),
                        List.of("72157000000000001"));
    }

    static ModelTable<GlintoUserPrefsGeoPerms> geoPerms() {
        String text = reply("bob", "glinto.prefs.getGeoPerms");
        return table("bob's geo permissions", GlintoUserPrefsGeoPerms.class, GlintoUserPrefsGeoPerms::new,
                "geoPerms", text)
                .text("native_getNsid", GlintoUserPrefsGeoPerms::getNsid, BOB)
                .bool("native_getImportExifLocation", GlintoUserPrefsGeoPerms::getImportExifLocation, true)
                .get("native_getGeoPerms", GlintoUserPrefsGeoPerms::getGeoPerms, 3, 6)
                .put("native_setNsid", GlintoUserPrefsGeoPerms::setNsid, GlintoUserPrefsGeoPerms::getNsid, "n-2")
                .put("native_setImportExifLocation", GlintoUserPrefsGeoPerms::setImportExifLocation,
                        GlintoUserPrefsGeoPerms::getImportExifLocation, false)
                .put("native_setGeoPerms", GlintoUserPrefsGeoPerms::setGeoPerms, GlintoUserPrefsGeoPerms::getGeoPerms, 5)
                .copy(GlintoUserPrefsGeoPerms::copy);
    }

    // The service has no privacy, safety-level or safe-search method: replies in the shape of
    // the service's preference replies, with bob's seeded preferences.
    static ModelTable<GlintoUserPrefsPrivacy> privacy() {
        String text = "{\"person\": {\"nsid\": \"" + BOB + "\", \"privacy\": 2}, \"stat\": \"ok\"}";
        return table("bob's default privacy", GlintoUserPrefsPrivacy.class, GlintoUserPrefsPrivacy::new, "privacy",
                text)
                .get("native_getPrivacy", GlintoUserPrefsPrivacy::getPrivacy, 2, 5)
                .text("native_getNsid", GlintoUserPrefsPrivacy::getNsid, BOB)
                .put("native_setPrivacy", GlintoUserPrefsPrivacy::setPrivacy, GlintoUserPrefsPrivacy::getPrivacy, 4)
                .put("native_setNsid", GlintoUserPrefsPrivacy::setNsid, GlintoUserPrefsPrivacy::getNsid, "n-3")
                .copy(GlintoUserPrefsPrivacy::copy);
    }

    static ModelTable<GlintoUserPrefsSafetyLevel> safetyLevel() {
        String text = "{\"person\": {\"nsid\": \"" + CAROL + "\", \"safety_level\": 2}, \"stat\": \"ok\"}";
        return table("carol's default safety level", GlintoUserPrefsSafetyLevel.class,
                GlintoUserPrefsSafetyLevel::new, "safetyLevel", text)
                .get("native_getSafetyLevel", GlintoUserPrefsSafetyLevel::getSafetyLevel, 2, 1)
                .text("native_getNsid", GlintoUserPrefsSafetyLevel::getNsid, CAROL)
                .put("native_setSafetyLevel", GlintoUserPrefsSafetyLevel::setSafetyLevel,
                        GlintoUserPrefsSafetyLevel::getSafetyLevel, 3)
                .put("native_setNsid", GlintoUserPrefsSafetyLevel::setNsid, GlintoUserPrefsSafetyLevel::getNsid, "n-4")
                .copy(GlintoUserPrefsSafetyLevel::copy);
    }

    static ModelTable<GlintoUserPrefsSafeSearch> safeSearch() {
        String text = "{\"person\": {\"nsid\": \"" + CAROL + "\", \"safe_search\": 3}, \"stat\": \"ok\"}";
        return table("carol's safe search", GlintoUserPrefsSafeSearch.class, GlintoUserPrefsSafeSearch::new,
                "safeSearch", text)
                .get("native_getSafeSearch", GlintoUserPrefsSafeSearch::getSafeSearch, 3, 1)
                .text("native_getNsid", GlintoUserPrefsSafeSearch::getNsid, CAROL)
                .put("native_setSafeSearch", GlintoUserPrefsSafeSearch::setSafeSearch,
                        GlintoUserPrefsSafeSearch::getSafeSearch, 2)
                .put("native_setNsid", GlintoUserPrefsSafeSearch::setNsid, GlintoUserPrefsSafeSearch::getNsid, "n-5")
                .copy(GlintoUserPrefsSafeSearch::copy);
    }

    static ModelTable<GlintoLocation> location() {
        String text = reply("alice", "glinto.geocode.getSuggestions", "lat", "59.33", "lon", "18.07", "venues", "1");
        Object w = Json.at(Json.parse(text), "woe");
        return table("the place of 59.33, 18.07", GlintoLocation.class, GlintoLocation::new, "locations", text)
                .text("native_getZip", GlintoLocation::getZip, s(w, "zip"))
                .text("native_getWoeid", GlintoLocation::getWoeid, s(w, "woeid"))
                .int32("native_getType", GlintoLocation::getType, 2)
                .text("native_getStateShortCode", GlintoLocation::getStateShortCode, s(w, "stateshortcode"))
                .text("native_getState", GlintoLocation::getState, s(w, "state"))
                .text("native_getName", GlintoLocation::getName, "Gamla Stan")
                .real("native_getLongitude", GlintoLocation::getLongitude, d(w, "centroid", "longitude"))
                .real("native_getLatitude", GlintoLocation::getLatitude, d(w, "centroid", "latitude"))
                .text("native_getCountry", GlintoLocation::getCountry, "Sweden")
                .text("native_getCity", GlintoLocation::getCity, s(w, "town"))
                .text("native_getAddress", GlintoLocation::getAddress, s(w, "streetname"))
                .put("native_setZip", GlintoLocation::setZip, GlintoLocation::getZip, "zip-2")
                .put("native_setWoeid", GlintoLocation::setWoeid, GlintoLocation::getWoeid, "woeid-2")
                .put("native_setType", GlintoLocation::setType, GlintoLocation::getType, 3)
                .put("native_setStateShortCode", GlintoLocation::setStateShortCode, GlintoLocation::getStateShortCode,
                        "ssc-2")
                .put("native_setState", GlintoLocation::setState, GlintoLocation::getState, "state-2")
                .put("native_setName", GlintoLocation::setName, GlintoLocation::getName, "S\u00f6dermalm \uD834\uDD1E")
                .put("native_setLongitude", GlintoLocation::setLongitude, GlintoLocation::getLongitude, -9.5)
                .put("native_setLatitude", GlintoLocation::setLatitude, GlintoLocation::getLatitude, 38.25)
                .put("native_setCountry", GlintoLocation::setCountry, GlintoLocation::getCountry, "country-2")
                .put("native_setCity", GlintoLocation::setCity, GlintoLocation::getCity, "city-2")
                .put("native_setAddress", GlintoLocation::setAddress, GlintoLocation::getAddress, "address-2")
                .copy(GlintoLocation::copy);
    }

    static ModelTable<GlintoTitleEntity> titleEntity() {
        String text = reply("alice", "glinto.photos.getInfo", "photo_id", "5002", "extras", EXTRAS);
        Object e = Json.at(Json.parse(text), "photo", "title_entities", 0);
        return new ModelTable<>("the mention of bob in the title of 5002", GlintoTitleEntity.class,
                GlintoTitleEntity::new, () -> {
                    try (GlintoPhoto photo = TestParser.first("photo", text, GlintoPhoto::new)) {
                        return photo.getTitleEntityList().get(0);
                    }
                })
                .text("native_getType", GlintoTitleEntity::getType, "u")
                .get("native_getOffset", GlintoTitleEntity::getOffset, i(e, "i"), -1)
                .text("native_getNsid", GlintoTitleEntity::getNsid, BOB)
                .get("native_getLength", GlintoTitleEntity::getLength, "@bob".length(), -1)
                .put("native_setType", GlintoTitleEntity::setType, GlintoTitleEntity::getType, "g")
                .put("native_setOffset", GlintoTitleEntity::setOffset, GlintoTitleEntity::getOffset, 3)
                .put("native_setNsid", GlintoTitleEntity::setNsid, GlintoTitleEntity::getNsid, "20000001@N02")
                .put("native_setLength", GlintoTitleEntity::setLength, GlintoTitleEntity::getLength, 9)
                .copy(GlintoTitleEntity::copy);
    }

    static ModelTable<GlintoGuestPassInfo> guestPassInfo() {
        String made = reply("alice", "glinto.sharing.createGuestpass", "set", "72157000000000002");
        String code = s(Json.parse(made), "guestpass", "code");
        String text = reply("bob", "glinto.guestpass.getInfo", "gp_code", code, "gp_owner", ALICE);
        return table("alice's guest pass to her set Family", GlintoGuestPassInfo.class, GlintoGuestPassInfo::new,
                "guestPass", text)
                .text("native_getPhotosetId", GlintoGuestPassInfo::getPhotosetId, "72157000000000002")
                .text("native_getPhotoId", GlintoGuestPassInfo::getPhotoId, "")
                .text("native_getOwnerId", GlintoGuestPassInfo::getOwnerId, ALICE)
                .bool("native_getIsPhotoStream", GlintoGuestPassInfo::getIsPhotoStream, false)
                .put("native_setPhotosetId", GlintoGuestPassInfo::setPhotosetId, GlintoGuestPassInfo::getPhotosetId,
                        "set-2")
                .put("native_setPhotoId", GlintoGuestPassInfo::setPhotoId, GlintoGuestPassInfo::getPhotoId, "photo-2")
                .put("native_setOwnerId", GlintoGuestPassInfo::setOwnerId, GlintoGuestPassInfo::getOwnerId, "owner-2")
                .put("native_setIsPhotoStream", GlintoGuestPassInfo::setIsPhotoStream,
                        GlintoGuestPassInfo::getIsPhotoStream, true)
                .copy(GlintoGuestPassInfo::copy);
    }

    static ModelTable<GlintoVideoInfo> videoInfo() {
        String text = reply("alice", "glinto.photos.getInfo", "photo_id", "5008", "extras", EXTRAS);
        Object v = Json.at(Json.parse(text), "photo", "video");
        return new ModelTable<>("the video info of 5008", GlintoVideoInfo.class, GlintoVideoInfo::new, () -> {
            try (GlintoPhoto photo = TestParser.first("photo", text, GlintoPhoto::new)) {
                return photo.getVideoInfo();
            }
        })
                .get("native_getWidth", GlintoVideoInfo::getWidth, i(v, "width"), -1)
                .get("native_getReady", GlintoVideoInfo::getReady, 1, -1)
                .get("native_getPending", GlintoVideoInfo::getPending, 0, -1)
                .get("native_getHeight", GlintoVideoInfo::getHeight, i(v, "height"), -1)
                .get("native_getFailed", GlintoVideoInfo::getFailed, 0, -1)
                .get("native_getDuration", GlintoVideoInfo::getDuration, i(v, "duration"), -1)
                .put("native_setWidth", GlintoVideoInfo::setWidth, GlintoVideoInfo::getWidth, 641)
                .put("native_setReady", GlintoVideoInfo::setReady, GlintoVideoInfo::getReady, 642)
                .put("native_setPending", GlintoVideoInfo::setPending, GlintoVideoInfo::getPending, 643)
                .put("native_setHeight", GlintoVideoInfo::setHeight, GlintoVideoInfo::getHeight, 644)
                .put("native_setFailed", GlintoVideoInfo::setFailed, GlintoVideoInfo::getFailed, 645)
                .put("native_setDuration", GlintoVideoInfo::setDuration, GlintoVideoInfo::getDuration, 646)
                .copy(GlintoVideoInfo::copy);
    }

    // The service's uploads are synchronous: a ticket reply in the shape of its upload replies.
    static ModelTable<GlintoUploadTicket> uploadTicket() {
        String text = """
                {"uploader": {"ticket": [{"id": "T-5041", "complete": 1, "photoid": "5041"}]}, "stat": "ok"}
                """;
        return table("a completed upload's ticket", GlintoUploadTicket.class, GlintoUploadTicket::new, "tickets",
                text)
                .text("native_getTicket", GlintoUploadTicket::getTicket, "T-5041")
                .int32("native_getStatus", GlintoUploadTicket::getStatus, 1)
                .text("native_getPhotoId", GlintoUploadTicket::getPhotoId, "5041")
                .bool("native_getInvalid", GlintoUploadTicket::getInvalid, false)
                .put("native_setTicket", GlintoUploadTicket::setTicket, GlintoUploadTicket::getTicket, "T-2")
                .put("native_setStatus", GlintoUploadTicket::setStatus, GlintoUploadTicket::getStatus, 2)
                .put("native_setPhotoId", GlintoUploadTicket::setPhotoId, GlintoUploadTicket::getPhotoId, "5042")
                .put("native_setInvalid", GlintoUploadTicket::setInvalid, GlintoUploadTicket::getInvalid, true)
                .copy(GlintoUploadTicket::copy);
    }

    static ModelTable<GlintoErrorInfo> errorInfo() {
        String text = """
                {"codes": {"code": [{"_content": 3, "message": "Photo not found", "photo_ids": ["5001", "5002"]}]}}
                """;
        return table("a batch error naming two photos", GlintoErrorInfo.class, GlintoErrorInfo::new, "errors", text)
                .text("native_getMessage", GlintoErrorInfo::getMessage, "Photo not found")
                .get("native_getCode", GlintoErrorInfo::getCode, 3, -1)
                .held("native_errorInfoGetIds", GlintoErrorInfo::getIds, List.of("5001", "5002"));
    }

    static ModelTable<GlintoExperiment> experiment() {
        String text = """
                {"person": {"ispro": 0, "is_ad_free": 0},
                 "experiments": {"android_ads": {"flags": {"android_ads_show_ad": 1}}}, "stat": "ok"}
                """;
        return table("an account that is shown ads", GlintoExperiment.class, GlintoExperiment::new, "experiment",
                text)
                .get("native_getShowAds", GlintoExperiment::getShowAds, 1, -1)
                .put("native_setShowAds", GlintoExperiment::setShowAds, GlintoExperiment::getShowAds, 0)
                .copy(GlintoExperiment::copy);
    }
}
