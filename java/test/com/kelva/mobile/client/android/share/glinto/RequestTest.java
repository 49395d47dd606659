package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import java.io.ByteArrayOutputStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeSet;
import java.util.function.Function;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/**
 * Every request native of Glinto, started from Java against the local photo service: what
 * the service received, the status the listener got, and what the typed reply native of
 * the native's response type read from the reply (every other typed native reading
 * nothing). A required argument given as null starts nothing.
 */
class RequestTest {
    static final String ALICE = "10000001@N01";
    static final String BOB = "10000002@N01";
    static final String CAROL = "10000003@N01";
    static final String DAVE = "10000004@N01";
    static final String ERIN = "10000005@N01";
    static final String STREET = "20000001@N02";  // public; alice and bob members
    static final String NORDIC = "20000002@N02";  // by invitation; alice admin
    static final String VIDEO = "20000003@N02";   // public, no rules
    static final String WINTER = "72157000000000001";  // alice's set of 5001..5004
    static final String FAMILY = "72157000000000002";  // alice's set of 5005, 5010

    private static PhotoService service;
    private static final Map<String, Glinto> clients = new HashMap<>();
    private static Path scratch;
    /** Values that rows take from earlier rows' replies or from the fixture: "$name" in a row. */
    private static final Map<String, Object> kept = new HashMap<>();
    private static final TreeSet<String> withoutPublicMethod = new TreeSet<>();

    @BeforeAll
    static void start() throws Exception {
        service = PhotoService.start();
        assertEquals(0, TestHooks.setStaticHost(service.url("static")));
        for (String user : List.of("alice", "bob")) {
            Glinto glinto = service.client(user);
            glinto.setUploadEndpoint(service.url("upload"));
            glinto.setResumableUploadEndpoint(service.url("resumable_upload"));
            glinto.start();
            clients.put(user, glinto);
        }
        scratch = Files.createTempDirectory("glinto-requests");
        Path upload = scratch.resolve("harbour.jpg");
        Files.write(upload, Images.jpeg(320, 240));
        kept.put("file", upload.toString());
        kept.put("fileLength", (int) Files.size(upload));
        kept.put("checksum", clients.get("alice").fileChecksum(upload.toString()));
        kept.put("photo", photo("5001"));
        kept.put("image", service.url("static") + staticPath("5001"));
    }

    @AfterAll
    static void stop() throws Exception {
        Probe.close(kept.get("photo"));
        for (Glinto glinto : clients.values()) {
            glinto.stop();
            glinto.close();
        }
        TestHooks.setStaticHost(null);
        if (service != null) {
            service.close();
        }
        if (scratch != null) {
            TestEnv.deleteTree(scratch);
        }
    }

    /** A photo of the dataset as a reply gives it, for the natives that take a GlintoPhoto. */
    private static GlintoPhoto photo(String id) throws Exception {
        GlintoPhoto[] seen = new GlintoPhoto[1];
        GlintoCall call = clients.get("alice").getPhotoInfo(id, null, null, null, r -> seen[0] = r.photo());
        call.await();
        assertNotNull(seen[0], "no photo " + id);
        return seen[0];
    }

    /** The image path of a photo at size 240 on the service's image host, from its reply. */
    private static String staticPath(String id) throws Exception {
        String[] seen = new String[1];
        clients.get("alice").getPhotoInfo(id, null, null, null, r -> {
            Object photo = Json.at(Json.parse(new String(r.content(), StandardCharsets.UTF_8)), "photo");
            seen[0] = Json.at(photo, "farm") + "/" + Json.at(photo, "server") + "/" + id + "_" + Json.at(photo, "secret")
                    + "_m.jpg";
        }).await();
        return seen[0];
    }

    /** One request native, its arguments (listener left out) and what the service and the listener must see. */
    static final class Row {
        final String nativeName;
        final int type;
        final Object[] args;
        String user = "alice";
        String method;                 // the REST method the log must show
        String path = "/services/rest";
        final Map<String, String> params = new LinkedHashMap<>();
        int[] required = {};
        // Reader of the record's type -> the JSON path of what it must find (items of an
        // array, or an object), or a literal value.
        final Map<String, Object> expect = new LinkedHashMap<>();
        final Map<String, Function<Object, Object>> keep = new LinkedHashMap<>();
        Runnable after = () -> { };

        Row(String nativeName, int type, Object... args) {
            this.nativeName = nativeName;
            this.type = type;
            this.args = args;
        }

        Row as(String username) {
            user = username;
            return this;
        }

        Row method(String name, String... pairs) {
            method = name;
            for (int i = 0; i < pairs.length; i += 2) {
                params.put(pairs[i], pairs[i + 1]);
            }
            return this;
        }

        Row path(String prefix, String... pairs) {
            path = prefix;
            for (int i = 0; i < pairs.length; i += 2) {
                params.put(pairs[i], pairs[i + 1]);
            }
            return this;
        }

        Row required(int... indexes) {
            required = indexes;
            return this;
        }

        Row expect(String reader, Object what) {
            expect.put(reader, what);
            return this;
        }

        Row keep(String name, Function<Object, Object> from) {
            keep.put(name, from);
            return this;
        }

        Row after(Runnable check) {
            after = check;
            return this;
        }

        @Override
        public String toString() {
            return nativeName + Arrays.toString(args);
        }
    }

    static Row row(String nativeName, int type, Object... args) {
        return new Row(nativeName, type, args);
    }

    // Rows change the service's state: their order matters (adds before removals, the
    // deletions last).
    static List<Row> rows() {
        ByteArrayOutputStream photoStream = new ByteArrayOutputStream();
        ByteArrayOutputStream urlStream = new ByteArrayOutputStream();
        String photoFile = scratch.resolve("photo-5001.jpg").toString();
        return List.of(
                row("native_call", 0, "glinto.people.getInfo", new String[] {"user_id", BOB})
                        .method("glinto.people.getInfo", "user_id", BOB).required(0),
                row("native_getPhoto", 4, "$photo", 240, -1, 0).path("/").required(0)
                        .keep("imageBytes", body -> body),
                row("native_getPhotoByUrl", 4, "$image", -1, 0).path("/").required(0),
                row("native_downloadPhoto", 0, "$photo", 240, photoFile, -1).path("/").required(0, 2)
                        .after(() -> assertFileHoldsTheImage(photoFile)),
                row("native_downloadPhoto", 0, "$photo", 240, photoStream, -1).path("/").required(0, 2)
                        .after(() -> assertArrayEquals((byte[]) kept.get("imageBytes"), photoStream.toByteArray())),
                row("native_downloadUrl", 0, "$image", urlStream, -1).path("/").required(0, 1)
                        .after(() -> assertArrayEquals((byte[]) kept.get("imageBytes"), urlStream.toByteArray())),
                row("native_uploadFile", 0, false, "$file", "harbour.jpg", "Harbour", "sea dusk", 0, 0, 0, 1, false, 0,
                        false, -1).path("/services/upload", "title", "Harbour").required(1),
                row("native_uploadCheckDuplicate", 22, ALICE, "$checksum")
                        .method("glinto.photos.upload.checkDuplicate", "user_id", ALICE)
                        .expect("native_getBoolean", true),
                row("native_uploadBuddyIconFile", 0, "$file", "icon.jpg", -1).path("/services/upload").method("buddyicon")
                        .required(0),
                row("native_resumableUploadStart", 0, ALICE, "ranges.jpg", "Ranges", null, 0, 0, 0, 1, -1)
                        .path("/services/resumable", "title", "Ranges")
                        .keep("uploadId", json -> Json.at(json, "upload", "id"))
                        .keep("uploadUrl", json -> Json.at(json, "upload", "url")),
                row("native_resumableUploadTransferFile", 0, "$file", "$uploadUrl", "$uploadId", 0, "$fileLength", -1)
                        .path("/services/resumable").required(0, 1, 2),
                row("native_getContactPhotos", 3, 10, 0).method("glinto.photos.getContactsPhotos")
                        .expect("native_getPhotoList", "photos.photo"),
                row("native_getPeoplePhotos", 3, ALICE, 1, 10).method("glinto.people.getPhotos", "user_id", ALICE)
                        .required(0).expect("native_getPhotoList", "photos.photo"),
                row("native_getPeopleProfilePhotos", 16, BOB, false, 1, 10)
                        .method("glinto.people.getProfilePhotos", "user_id", BOB).required(0)
                        .expect("native_getActivityComposite", "photos"),
                row("native_getPeopleGroups", 17, ALICE, 1, 10).method("glinto.people.getGroups", "user_id", ALICE)
                        .required(0).expect("native_getGroupList", "groups.group"),
                row("native_getPeoplePublicGroups", 17, ALICE, 1, 10)
                        .method("glinto.people.getPublicGroups", "user_id", ALICE).required(0)
                        .expect("native_getGroupList", "groups.group"),
                row("native_interestingnessGetList", 3, 1, 5, null, null).method("glinto.interestingness.getList")
                        .expect("native_getPhotoList", "photos.photo"),
                row("native_getPhotoExif", 9, "5001").method("glinto.photos.getExif", "photo_id", "5001").required(0)
                        .expect("native_getPhotoExifList", (Function<Object, Object>) json ->
                                // The camera leads the entries as one of its own.
                                size(json, "photo.exif") + (Json.at(json, "photo", "camera") != null ? 1 : 0)),
                row("native_getPhotoInfo", 2, "5001", null, null, null).method("glinto.photos.getInfo", "photo_id", "5001")
                        .required(0).expect("native_getPhotoInfo", "photo"),
                row("native_getGroupInfo", 6, STREET, null).method("glinto.groups.getInfo", "group_id", STREET)
                        .required(0).expect("native_getGroupInfo", "group"),
                row("native_addFavorite", 7, "5013", null, null).method("glinto.favorites.add", "photo_id", "5013")
                        .required(0),
                row("native_removeFavorite", 7, "5013").method("glinto.favorites.remove", "photo_id", "5013")
                        .required(0),
                row("native_getGalleryInfo", 11, "10000003-72157700000000002")
                        .method("glinto.galleries.getInfo", "gallery_id", "10000003-72157700000000002").required(0)
                        .expect("native_getGallery", "gallery"),
                row("native_getGalleryList", 12, BOB, 1, 10).method("glinto.galleries.getList", "user_id", BOB)
                        .required(0).expect("native_getGalleryList", "galleries.gallery"),
                row("native_getGalleryListForPhoto", 12, "5032", 1, 10)
                        .method("glinto.galleries.getListForPhoto", "photo_id", "5032").required(0)
                        .expect("native_getGalleryList", "galleries.gallery"),
                row("native_getPhotoFavorites", 8, "5001", null, null, 1, 10)
                        .method("glinto.photos.getFavorites", "photo_id", "5001").required(0)
                        .expect("native_getFavoriteList", "photo.person"),
                row("native_getPhotosetInfo", 10, WINTER, null, null)
                        .method("glinto.photosets.getInfo", "photoset_id", WINTER).required(0)
                        .expect("native_getPhotoset", "photoset"),
                row("native_getPhotosetList", 14, ALICE, 1, 10).method("glinto.photosets.getList", "user_id", ALICE)
                        .required(0).expect("native_getPhotosetList", "photosets.photoset"),
                row("native_getPhotoComments", 13, "5003", null, null, 1, 10)
                        .method("glinto.photos.comments.getList", "photo_id", "5003").required(0)
                        .expect("native_getCommentList", "comments.comment"),
                row("native_addComment", 13, "5013", null, null, "Lovely light")
                        .method("glinto.photos.comments.addComment", "photo_id", "5013", "comment_text", "Lovely light")
                        .required(0, 3).expect("native_getComment", "comment"),
                row("native_lookUpUser", 5, "https://www.glinto.test/photos/carol/").method("glinto.urls.lookupUser")
                        .required(0).expect("native_getUser", "user"),
                row("native_lookUpGroup", 6, "https://www.glinto.test/groups/20000003@N02/")
                        .method("glinto.urls.lookupGroup").required(0).expect("native_getGroupInfo", "group"),
                row("native_addContact", 5, ERIN, true, false, true).method("glinto.contacts.add", "user_id", ERIN)
                        .required(0).expect("native_responseGetPerson", "person"),
                row("native_editContact", 5, ERIN, false, true).method("glinto.contacts.edit", "user_id", ERIN)
                        .required(0).expect("native_responseGetPerson", "person"),
                row("native_getContactList", 15, 1, 10).method("glinto.contacts.getList")
                        .expect("native_responseGetPersonList", "contacts.contact"),
                row("native_getPublicContactList", 15, CAROL, 1, 10)
                        .method("glinto.contacts.getPublicList", "user_id", CAROL).required(0)
                        .expect("native_responseGetPersonList", "contacts.contact"),
                row("native_removeContact", 5, ERIN).method("glinto.contacts.remove", "user_id", ERIN).required(0)
                        .expect("native_responseGetPerson", "person"),
                row("native_addPhotoToGroupsPool", 7, "5002", STREET)
                        .method("glinto.groups.pools.add", "photo_id", "5002", "group_id", STREET).required(0, 1),
                row("native_removePhotoToGroupsPool", 7, "5002", STREET)
                        .method("glinto.groups.pools.remove", "photo_id", "5002", "group_id", STREET).required(0, 1),
                row("native_getGroupsPoolPhotos", 3, STREET, null, 1, 10)
                        .method("glinto.groups.pools.getPhotos", "group_id", STREET).required(0)
                        .expect("native_getPhotoList", "photos.photo"),
                row("native_getContactActivity", 16, 1, 10).method("glinto.activity.getContactsPhotos")
                        .expect("native_getActivityComposite", "photos"),
                row("native_getBatchPhotos", 3, "10000002-1", 1, 5)
                        .method("glinto.activity.getBatchPhotos", "batch_id", "10000002-1").required(0)
                        .expect("native_getPhotoList", "photos.photo"),
                row("native_createPhotoSet", 10, "Harbour walks", "Along the water", "5004")
                        .method("glinto.photosets.create", "title", "Harbour walks", "primary_photo_id", "5004")
                        .required(0, 2).expect("native_getPhotoset", "photoset")
                        .keep("set", json -> Json.at(json, "photoset", "id")),
                row("native_addPhotosToAlbum", 7, "$set", "5001").method("glinto.photosets.addPhoto", "photo_ids", "5001")
                        .required(0, 1),
                row("native_setAlbumPrimaryPhoto", 7, "$set", "5001")
                        .method("glinto.photosets.setPrimaryPhoto", "photo_id", "5001").required(0, 1),
                row("native_getPhotosetPhotos", 3, "$set", null, null, 1, 10).method("glinto.photosets.getPhotos")
                        .required(0).expect("native_getPhotoList", "photoset.photo"),
                row("native_removePhotosFromAlbum", 7, "$set", "5004").method("glinto.photosets.removePhotos")
                        .required(0, 1),
                row("native_deletePhotoSet", 7, "$set").method("glinto.photosets.delete").required(0),
                row("native_getPeopleTag", 15, "5001", 1, 10).method("glinto.photos.people.getList", "photo_id", "5001")
                        .required(0).expect("native_responseGetPersonList", "people.person"),
                row("native_getGlintoNotifications", 18, 1, 20, 0).method("glinto.activity.recentByType")
                        .expect("native_getNotifications", "items.item"),
                row("native_getFollowers", 15, ALICE, 1, 10).method("glinto.contacts.getReverseList", "user_id", ALICE)
                        .required(0).expect("native_responseGetPersonList", "contacts.contact"),
                row("native_getFavoritePhotos", 3, BOB, 1, 10).method("glinto.favorites.getList", "user_id", BOB)
                        .required(0).expect("native_getPhotoList", "photos.photo"),
                row("native_photoAddTags", 19, "5002", "lantern").method("glinto.photos.addTags", "photo_id", "5002")
                        .required(0, 1).expect("native_responseGetTagList", "tags.tag")
                        .keep("tag", json -> Json.at(json, "tags", "tag", 0, "full_tag_id")),
                row("native_photoRemoveTag", 7, "$tag").method("glinto.photos.removeTag").required(0),
                row("native_photoAddViews", 7, (Object) new String[] {"5014", null, "5015"})
                        .method("glinto.photos.addView").required(0),
                row("native_getPublicPhotos", 3, BOB, 1, 3).method("glinto.people.getPublicPhotos", "user_id", BOB)
                        .required(0).expect("native_getPhotoList", "photos.photo"),
                row("native_setPhotoPerms", 7, "5004", false, true, false, 1, 2)
                        .method("glinto.photos.setPerms", "photo_ids", "5004").required(0),
                row("native_getPhotoTagList", 19, "5001").method("glinto.tags.getListPhoto", "photo_id", "5001")
                        .required(0).expect("native_responseGetTagList", "photo.tags.tag"),
                row("native_getServicesToShare", 20, "5009", null, 0).method("glinto.sharing.canShare").required(0)
                        .expect("native_getServiceList", "services.service"),
                row("native_shareToService", 7, 1, "10000001-fb", "5001", ALICE, "Look", "At this", 0)
                        .method("glinto.sharing.post"),
                row("native_shareAlbumToService", 7, 1, null, FAMILY, null, "Family", "Ours", true, false, false)
                        .method("glinto.sharing.post"),
                row("native_shareConnectToService", 21, 2, "app://done").method("glinto.sharing.connect").required(1)
                        .expect("native_getContentUrl", "url"),
                row("native_setServiceToken", 7, 2, "tw-token-123").method("glinto.sharing.setToken"),
                row("native_importTwitterContacts", 15, 0).as("bob").method("glinto.contacts.import.twitter")
                        .expect("native_responseGetPersonList", "import.members.person"),
                row("native_importEmailContacts", 15, "bob@example.com,carol@example.com", "Bob,Carol", 0)
                        .method("glinto.contacts.import.email").required(0, 1)
                        .expect("native_responseGetPersonList", "import.members.person"),
                row("native_importFacebookContacts", 15, null, false, true, false)
                        .method("glinto.contacts.import.facebook")
                        .expect("native_responseGetPersonList", "import.members.person"),
                row("native_getShareServices", 20).method("glinto.sharing.getServices")
                        .expect("native_getServiceList", "services.service"),
                row("native_getShortUrl", 21, "photo", "5001").method("glinto.urls.shortenFor").required(0, 1)
                        .expect("native_getContentUrl", "url._content"),
                row("native_getPhotoGuestPass", 21, "5012").method("glinto.sharing.createGuestpass").required(0)
                        .expect("native_getContentUrl", "guestpass.url"),
                row("native_getAlbumGuestPass", 21, FAMILY, true, false, false).method("glinto.sharing.createGuestpass")
                        .required(0).expect("native_getContentUrl", "guestpass.url")
                        .keep("passCode", json -> Json.at(json, "guestpass", "code")),
                row("native_getGuestPassInfo", 29, ALICE, "$passCode").method("glinto.guestpass.getInfo")
                        .expect("native_responseGetGuestPassInfo", "guestpass"),
                row("native_registerPush", 7, "https://push.example/dev1", "2").method("glinto.push.android.register")
                        .required(0, 1),
                row("native_unregisterPush", 7, "https://push.example/dev1").method("glinto.push.android.unregister")
                        .required(0),
                row("native_getVideoStreamInfo", 23, "5008", "$videoSecret").method("glinto.video.getStreamInfo")
                        .required(0, 1).expect("native_getVideoStreamList", "streams.stream"),
                row("native_blockContact", 7, DAVE).method("glinto.contacts.block", "user_id", DAVE).required(0),
                row("native_unblockContact", 7, DAVE).method("glinto.contacts.unblock", "user_id", DAVE).required(0),
                row("native_getRecommendedGroups", 17, 1, 10).method("glinto.groups.recommendations")
                        .expect("native_getGroupList", "groups.group"),
                row("native_setPhotoMeta", 2, "5001", "New title", "Seen from the bridge")
                        .method("glinto.photos.setMeta", "title", "New title").required(0, 1, 2)
                        .expect("native_getPhotoInfo", "photo"),
                row("native_getAddPhotosToGroup", 31, STREET, "5004,5008,5013").method("glinto.groups.pools.add")
                        .expect("native_responseGetErrorInfoList", "codes.code"),
                row("native_getExperiments", 34).method("glinto.people.getFlagsForBuckets")
                        .expect("native_responseGetExperiment", "experiments"),
                row("native_getMembers", 15, STREET, 1, 10).method("glinto.groups.members.getList", "group_id", STREET)
                        .expect("native_responseGetPersonList", "members.member"),
                row("native_getGeocodeSuggestions", 27, 38.72, -9.14, 16, true, false, 5)
                        .method("glinto.geocode.getSuggestions").expect("native_responseGetLocationList",
                                (Function<Object, Object>) json -> 1 + size(json, "suggestions.locality")
                                        + size(json, "suggestions.neighbourhood") + size(json, "venues.venue")),
                row("native_getGroupListBySearch", 17, "street", 1, 10, null, 1).method("glinto.groups.search")
                        .expect("native_getGroupList", "groups.group"),
                row("native_getImportContacts", 15, "email").method("glinto.contacts.import.progress")
                        .expect("native_responseGetPersonList", "import.members.person"),
                row("native_getPerson", 5, BOB).method("glinto.people.getInfo", "user_id", BOB)
                        .expect("native_responseGetPerson", "person"),
                row("native_getPersonListBySearch", 15, "car", false, 1, 10, null, null, null)
                        .method("glinto.people.search").expect("native_responseGetPersonList", "people.person"),
                row("native_getPhotoAllContexts", 32, "5001").method("glinto.photos.getAllContexts", "photo_id", "5001")
                        .expect("native_getPhotoContext", "set"),
                row("native_getPhotoListBySearch", 3, "street", 1, 3, ALICE, null, null, 0, 0, null, null, null, null,
                        null, null).method("glinto.photos.search", "text", "street")
                        .expect("native_getPhotoList", "photos.photo"),
                row("native_getPhotoSetListBySearch", 14, null, "trams", 1, 10).method("glinto.photosets.search")
                        .expect("native_getPhotosetList", "photosets.photoset"),
                row("native_getUploadTickets", 30, "$ticket").method("glinto.photos.upload.checkTickets")
                        .expect("native_responseGetUploadTicketList", "uploader.ticket"),
                row("native_setPrefsGeoPerms", 7, false, 3).method("glinto.prefs.setGeoPerms"),
                row("native_getUserPrefsGeoPerms", 24).method("glinto.prefs.getGeoPerms")
                        .expect("native_responseGetUserPrefsGeoPerms", "person"),
                row("native_setPrefsPrivacy", 7, 4).method("glinto.prefs.setPrivacy", "privacy", "4"),
                row("native_getUserPrefsPrivacy", 25).method("glinto.prefs.getPrivacy")
                        .expect("native_responseGetUserPrefsPrivacy", "person"),
                row("native_setPrefsSafetyLevel", 7, 3).method("glinto.prefs.setSafetyLevel", "safety_level", "3"),
                row("native_getUserPrefsSafetyLevel", 26).method("glinto.prefs.getSafetyLevel")
                        .expect("native_responseGetUserPrefsSafetyLevel", "person"),
                row("native_setPrefsSafeSearch", 7, 2).method("glinto.prefs.setSafeSearch", "safe_search", "2"),
                row("native_getUserPrefsSafeSearch", 28).method("glinto.prefs.getSafeSearch")
                        .expect("native_responseGetUserPrefsSafeSearch", "person"),
                row("native_getUserTagList", 33, (Object) null).method("glinto.tags.getListUser")
                        .expect("native_responseGetTagContentList", "who.tags.tag"),
                row("native_setFlagPhoto", 7, "5014").method("glinto.moderation.flagPhoto", "photo_id", "5014"),
                row("native_setGroupJoin", 7, VIDEO, true).method("glinto.groups.join", "group_id", VIDEO),
                row("native_setGroupLeave", 7, VIDEO, true, true).method("glinto.groups.leave", "group_id", VIDEO),
                row("native_setGroupJoinRequest", 7, NORDIC, true, "Fjords are my thing").as("bob")
                        .method("glinto.groups.joinRequest", "group_id", NORDIC),
                row("native_setInvitePhotoToGroup", 7, STREET, "5014").method("glinto.groups.invite.photo.invite"),
                row("native_setInvitePhotoToGroupAccept", 7, STREET, "5005", CAROL)
                        .method("glinto.groups.invite.photo.accept"),
                row("native_setInvitePhotoToGroupDecline", 7, STREET, "5014", ALICE).as("bob")
                        .method("glinto.groups.invite.photo.decline"),
                row("native_setPhotoLocation", 7, "5006", 59.317756, 18.085485, 16, null, null)
                        .method("glinto.photos.geo.setLocation", "photo_id", "5006"),
                row("native_setCorrectPhotoLocation", 7, "5006", "jVrpaC1ZUbOa2Bxw", null, "4b058707f964a520c9a922e3")
                        .method("glinto.photos.geo.correctLocation", "place_id", "jVrpaC1ZUbOa2Bxw"),
                row("native_setRemovePhotoLocation", 7, "5006").method("glinto.photos.geo.removeLocation"),
                row("native_setPhotoSafetyLevel", 7, "5005", 2, true).method("glinto.photos.setSafetyLevel",
                        "safety_level", "2"),
                row("native_setProfile", 7, "https://alice.example.org/", "Alice's pages", "Photographs")
                        .method("glinto.profile.setProfile"),
                row("native_setAccountCover", 7, "5001", 1, 2, 3, 4).method("glinto.coverphoto.setAccountCover"),
                row("native_deletePhotos", 7, "5011,5012").method("glinto.photos.delete", "photo_ids", "5011,5012")
                        .required(0));
    }

    @Test
    void everyRequestNativeReachesTheServiceAndItsTypedReply() throws Exception {
        kept.put("videoSecret", videoSecret());
        kept.put("ticket", asyncUploadTicket());
        List<Row> rows = rows();
        TreeSet<String> covered = new TreeSet<>();
        List<String> failed = new ArrayList<>();
        long since = service.lastSeq();
        for (Row row : rows) {
            try {
                runRow(row);
            } catch (AssertionError e) {
                failed.add(e.getMessage());
            }
            covered.add(row.nativeName);
        }
        // Each row sent exactly one request, in order: the refused variants sent none.
        List<Object> logged = service.requests(since, "/");
        for (int i = 0; i < rows.size() && failed.isEmpty(); i++) {
            Row row = rows.get(i);
            if (i >= logged.size()) {
                failed.add(row + ": nothing logged");
                break;
            }
            Object entry = logged.get(i);
            String path = (String) Json.at(entry, "path");
            if (!path.startsWith(row.path) || (row.method != null && !row.method.equals(Json.at(entry, "api_method")))) {
                failed.add(row + ": logged " + path + " " + Json.at(entry, "api_method"));
                continue;
            }
            List<?> pairs = (List<?>) Json.at(entry, "params");
            for (Map.Entry<String, String> p : row.params.entrySet()) {
                if (!pairs.contains(List.of(p.getKey(), p.getValue()))) {
                    failed.add(row + ": no " + p + " in " + pairs);
                }
            }
        }
        if (failed.isEmpty()) {
            assertEquals(rows.size(), logged.size(), "requests logged for the rows");
        }
        assertEquals(List.of(), failed, "rows that failed");
        // Every request native of the description has a row.
        TreeSet<String> requests = new TreeSet<>();
        for (Natives.Row n : Natives.read(TestEnv.nativesDir())) {
            if (n.className().equals("Glinto") && n.signature().endsWith(")J") && n.signature().contains("Listener;")) {
                requests.add(n.javaName());
            }
        }
        assertEquals(requests, covered, "request natives without a row, or rows of no native");
        // Every other native is started through its public method; these two take other arguments there.
        assertEquals(new TreeSet<>(List.of("native_call", "native_downloadUrl")), withoutPublicMethod);
    }

    /**
     * String[] arguments far longer than a native's local reference table (each element's
     * reference deleted at once; -Xcheck:jni watches), and null elements: a parameter list
     * with one starts nothing, a view list skips them.
     */
    @Test
    void arrayArgumentsOfManyAndOfNullElements() throws Exception {
        Glinto glinto = clients.get("alice");
        String[] pairs = new String[1200];
        for (int i = 0; i < pairs.length; i += 2) {
            pairs[i] = "p" + i;
            pairs[i + 1] = "v" + i;
        }
        long since = service.lastSeq();
        Probe call = new Probe();
        assertNotEquals(0, glinto.native_call(call, "glinto.test.echo", pairs));
        call.await();
        List<?> sent = (List<?>) Json.at(service.requests(since, "/services/rest").get(0), "params");
        for (int i = 0; i < pairs.length; i += 2) {
            assertTrue(sent.contains(List.of(pairs[i], pairs[i + 1])), "no " + pairs[i]);
        }

        String[] ids = new String[600];
        int kept = 0;
        for (int i = 0; i < ids.length; i++) {
            ids[i] = i % 7 == 3 ? null : i % 2 == 0 ? "5014" : "5015";
            kept += ids[i] == null ? 0 : 1;
        }
        since = service.lastSeq();
        Probe views = new Probe();
        assertNotEquals(0, glinto.native_photoAddViews(views, ids));
        views.await();
        String reported = null;
        for (Object pair : (List<?>) Json.at(service.requests(since, "/services/rest").get(0), "params")) {
            if ("views".equals(Json.at(pair, 0))) {
                reported = (String) Json.at(pair, 1);
            }
        }
        assertEquals(kept, ((List<?>) Json.parse(reported)).size());

        since = service.lastSeq();
        String[] withNull = pairs.clone();
        withNull[7] = null;
        for (Object[] refused : new Object[][] {{"a null element", withNull}, {"an odd length", new String[] {"a"}}}) {
            Probe probe = new Probe();
            assertEquals(0, glinto.native_call(probe, "glinto.test.echo", (String[]) refused[1]), (String) refused[0]);
        }
        for (String[] none : new String[][] {{null, null}, {}}) {
            assertEquals(0, glinto.native_photoAddViews(new Probe(), none), Arrays.toString(none));
        }
        assertEquals(List.of(), service.requests(since, "/"), "a refused call sent something");
    }

    private void runRow(Row row) throws Exception {
        Glinto glinto = clients.get(row.user);
        Object[] args = resolve(row.args);
        Method method = nativeOf(row.nativeName, args);
        Probe probe = new Probe();
        Method wrapper = publicMethodOf(method);
        if (wrapper != null) {
            // Through Glinto's public method, whose handler reads the reply through GlintoResponse too.
            Object[] withHandler = Arrays.copyOf(args, args.length + 1);
            withHandler[args.length] = probe.handler();
            GlintoCall call = (GlintoCall) wrapper.invoke(glinto, withHandler);
            assertNotEquals(0, call.request(), row + ": started nothing");
        } else {
            withoutPublicMethod.add(row.nativeName);
            assertNotEquals(0, invoke(glinto, method, args, probe), row + ": started nothing");
        }
        probe.await();
        assertEquals(List.of(), probe.disagreeing, row + ": readers of GlintoResponse that disagree with their native");
        String body = probe.body == null ? "(no body)" : new String(probe.body, StandardCharsets.UTF_8);
        String shown = body.startsWith("{") ? outline(Json.parse(body), 3) : body.substring(0, Math.min(300, body.length()));
        assertEquals(0, probe.status, row + ": status, HTTP " + probe.httpCode + ": " + shown);
        assertEquals(row.type, probe.type, row + ": response type");
        assertEquals(List.of(), probe.foreign, row + ": typed natives of other types answered");

        Object json = probe.body != null && row.type != 4 && body.startsWith("{") ? Json.parse(body) : null;
        for (Map.Entry<String, Object> e : row.expect.entrySet()) {
            Object seen = probe.own.get(e.getKey());
            Object expected = expectedShape(json, e.getValue());
            assertNotNull(expected, row + ": the reply has nothing at " + e.getValue() + ": " + shown);
            assertEquals(expected, seen, row + ": " + e.getKey() + " on " + shown);
        }
        for (Map.Entry<String, Function<Object, Object>> e : row.keep.entrySet()) {
            kept.put(e.getKey(), row.type == 4 ? probe.body : e.getValue().apply(json));
        }
        row.after.run();

        for (int index : row.required) {
            Object[] without = args.clone();
            without[index] = null;
            Probe refused = new Probe();
            assertEquals(0, invoke(glinto, method, without, refused), row + " without argument " + index);
            assertFalse(refused.called(), row + " without argument " + index + " called its listener");
        }
    }

    /** The structure of a reply, for messages: its keys to a depth, arrays by their size. */
    static String outline(Object json, int depth) {
        if (json instanceof Map<?, ?> map) {
            if (depth == 0) {
                return "{...}";
            }
            StringBuilder out = new StringBuilder("{");
            for (Map.Entry<?, ?> e : map.entrySet()) {
                out.append(out.length() > 1 ? ", " : "").append(e.getKey()).append(": ").append(outline(e.getValue(), depth - 1));
            }
            return out.append('}').toString();
        }
        if (json instanceof List<?> list) {
            return "[" + list.size() + (list.isEmpty() ? "" : " x " + outline(list.get(0), depth - 1)) + "]";
        }
        return String.valueOf(json);
    }

    /** What a reader must give for the JSON at a path: an array's size, 1 for an object. */
    @SuppressWarnings("unchecked")
    private static Object expectedShape(Object json, Object what) {
        if (what instanceof Function<?, ?> f) {
            return ((Function<Object, Object>) f).apply(json);
        }
        if (!(what instanceof String path)) {
            return what;
        }
        Object value = Json.at(json, (Object[]) path.split("\\."));
        if (value instanceof List<?> list) {
            return list.isEmpty() ? null : list.size();
        }
        if (value instanceof Map) {
            return 1;
        }
        return value;
    }

    /** The size of the array at a path; 0 when there is none. */
    private static int size(Object json, String path) {
        Object value = Json.at(json, (Object[]) path.split("\\."));
        return value instanceof List<?> list ? list.size() : 0;
    }

    private static Object[] resolve(Object[] args) {
        Object[] out = args.clone();
        for (int i = 0; i < out.length; i++) {
            if (out[i] instanceof String s && s.startsWith("$")) {
                out[i] = kept.get(s.substring(1));
                assertNotNull(out[i], "nothing kept as " + s);
            }
        }
        return out;
    }

    private static Method nativeOf(String name, Object[] args) {
        for (Method m : Glinto.class.getDeclaredMethods()) {
            Class<?>[] types = m.getParameterTypes();
            if (!m.getName().equals(name) || types.length != args.length + 1) {
                continue;
            }
            boolean fits = true;
            int a = 0;
            for (Class<?> type : types) {
                if (type == GlintoResponseListener.class) {
                    continue;
                }
                Object arg = args[a++];
                fits &= arg == null ? !type.isPrimitive() : box(type).isInstance(arg);
            }
            if (fits) {
                m.setAccessible(true);
                return m;
            }
        }
        throw new AssertionError("no native " + name + " for " + Arrays.toString(args));
    }

    /**
     * The public method of Glinto over a native: named after it, with the same arguments
     * but the listener, and a handler last.
     */
    private static Method publicMethodOf(Method nativeMethod) {
        List<Class<?>> types = new ArrayList<>();
        for (Class<?> t : nativeMethod.getParameterTypes()) {
            if (t != GlintoResponseListener.class) {
                types.add(t);
            }
        }
        types.add(Glinto.ResponseHandler.class);
        try {
            return Glinto.class.getMethod(nativeMethod.getName().substring("native_".length()), types.toArray(new Class<?>[0]));
        } catch (NoSuchMethodException e) {
            return null;
        }
    }

    static long invoke(Glinto glinto, Method m, Object[] args, GlintoResponseListener listener) throws Exception {
        Class<?>[] types = m.getParameterTypes();
        Object[] full = new Object[types.length];
        int a = 0;
        for (int i = 0; i < types.length; i++) {
            full[i] = types[i] == GlintoResponseListener.class ? listener : args[a++];
        }
        try {
            return (Long) m.invoke(glinto, full);
        } catch (InvocationTargetException e) {
            throw new AssertionError(m.getName() + " threw", e.getCause());
        }
    }

    private static Class<?> box(Class<?> type) {
        if (type == int.class) {
            return Integer.class;
        }
        if (type == boolean.class) {
            return Boolean.class;
        }
        if (type == double.class) {
            return Double.class;
        }
        return type;
    }

    private static void assertFileHoldsTheImage(String path) {
        try {
            assertArrayEquals((byte[]) kept.get("imageBytes"), Files.readAllBytes(Path.of(path)));
        } catch (java.io.IOException e) {
            fail(e);
        }
    }

    /** The secret of the video 5008, which its stream request needs. */
    private static String videoSecret() throws Exception {
        String[] seen = new String[1];
        clients.get("alice").getPhotoInfo("5008", null, null, null, r -> seen[0] = (String) Json.at(
                Json.parse(new String(r.content(), StandardCharsets.UTF_8)), "photo", "secret")).await();
        return seen[0];
    }

    /** The ticket of an asynchronous upload, for the ticket check. */
    private static String asyncUploadTicket() throws Exception {
        String[] seen = new String[1];
        clients.get("alice").uploadFile(true, (String) kept.get("file"), "async.jpg", null, null, 0, 0, 0, 1, false,
                0, false, -1, r -> {
                    String reply = new String(r.content(), StandardCharsets.UTF_8);
                    int at = reply.indexOf("<ticketid>");
                    seen[0] = at < 0 ? null : reply.substring(at + 10, reply.indexOf('<', at + 10));
                }).await();
        assertNotNull(seen[0], "no ticket");
        return seen[0];
    }
}
