package com.kelva.mobile.client.android.share.glinto;

/**
 * A member of the service: identity, icons, counts and relationship flags.
 *
 * <p>A field that the reply did not give reads as null (texts), -1 (counts and flags) or 0 (the
 * first upload date); a closed wrapper reads the same way. The setters change this object only,
 * not the service's member.
 */
public final class GlintoPerson extends GlintoModel {
    GlintoPerson(long handle) {
        super(handle);
    }

    /** The address of the member's website, or null when the reply did not give it. */
    public String getWebsiteUrl() {
        return native_getWebsiteUrl(handle());
    }

    /** The name of the member's website, or null when the reply did not give it. */
    public String getWebsiteName() {
        return native_getWebsiteName(handle());
    }

    /** The user name, or null when the reply did not give it. */
    public String getUserName() {
        return native_getUserName(handle());
    }

    /** The time zone's offset from UTC ("+01:00"), or null when the reply did not give it. */
    public String getTimeZoneOffset() {
        return native_getTimeZoneOffset(handle());
    }

    /** The time zone's name, or null when the reply did not give it. */
    public String getTimeZoneLabel() {
        return native_getTimeZoneLabel(handle());
    }

    /** The real name, or null when the reply did not give it. */
    public String getRealName() {
        return native_getRealName(handle());
    }

    /** How often the member's photos were viewed, or -1 when the reply did not give it. */
    public int getPhotosViews() {
        return native_getPhotosViews(handle());
    }

    /**
     * When the member's first photo was taken, as the service writes it, or null when the reply
     * did not give it.
     */
    public String getPhotosFirstDateTaken() {
        return native_getPhotosFirstDateTaken(handle());
    }

    /**
     * When the member's first photo was uploaded, in seconds since the epoch, or 0 when the
     * reply did not give it.
     */
    public long getPhotosFirstDate() {
        return native_getPhotosFirstDate(handle());
    }

    /** How many photos the member has, or -1 when the reply did not give it. */
    public int getPhotosCount() {
        return native_getPhotosCount(handle());
    }

    /** The member's id, or null when the reply did not give it. */
    public String getNsid() {
        return native_getNsid(handle());
    }

    /** Where the member lives, or null when the reply did not give it. */
    public String getLocation() {
        return native_getLocation(handle());
    }

    /** Whether the member has a pro account: 1 or 0, or -1 when the reply did not give it. */
    public int getIsPro() {
        return native_getIsPro(handle());
    }

    /** Whether the caller blocked the member: 1 or 0, or -1 when the reply did not give it. */
    public int getIsIgnored() {
        return native_getIsIgnored(handle());
    }

    /**
     * Whether the caller marked the member as a friend: 1 or 0, or -1 when the reply did not
     * give it.
     */
    public int getIsFriend() {
        return native_getIsFriend(handle());
    }

    /**
     * Whether the caller marked the member as family: 1 or 0, or -1 when the reply did not give
     * it.
     */
    public int getIsFamily() {
        return native_getIsFamily(handle());
    }

    /**
     * Whether the member is one of the caller's contacts: 1 or 0, or -1 when the reply did not
     * give it.
     */
    public int getIsContact() {
        return native_getIsContact(handle());
    }

    /** The address of the small buddy icon, or null when the reply did not give it. */
    public String getIconUrlSmall() {
        return native_getIconUrlSmall(handle());
    }

    /** The address of the high-resolution buddy icon, or null when the reply did not give it. */
    public String getIconUrlRetina() {
        return native_getIconUrlRetina(handle());
    }

    /** The address of the medium buddy icon, or null when the reply did not give it. */
    public String getIconUrlMedium() {
        return native_getIconUrlMedium(handle());
    }

    /** The address of the large buddy icon, or null when the reply did not give it. */
    public String getIconUrlLarge() {
        return native_getIconUrlLarge(handle());
    }

    /** The address of the default buddy icon, or null when the reply did not give it. */
    public String getIconUrlDefault() {
        return native_getIconUrlDefault(handle());
    }

    /** The server of the buddy icon, or -1 when the reply did not give it. */
    public int getIconServer() {
        return native_getIconServer(handle());
    }

    /** The farm of the buddy icon, or -1 when the reply did not give it. */
    public int getIconFarm() {
        return native_getIconFarm(handle());
    }

    /** How many groups the member belongs to, or -1 when the reply did not give it. */
    public int getGroupsCount() {
        return native_getGroupsCount(handle());
    }

    /** How many groups the member runs, or -1 when the reply did not give it. */
    public int getGroupsAdminCount() {
        return native_getGroupsAdminCount(handle());
    }

    /** The gender as the member gave it, or null when the reply did not give it. */
    public String getGender() {
        return native_getGender(handle());
    }

    /** How many contacts the member has, or -1 when the reply did not give it. */
    public int getFollowing() {
        return native_getFollowing(handle());
    }

    /** How many members have the member as a contact, or -1 when the reply did not give it. */
    public int getFollower() {
        return native_getFollower(handle());
    }

    /** How many favorites the member has, or -1 when the reply did not give it. */
    public int getFavoritesCount() {
        return native_getFavoritesCount(handle());
    }

    /** The profile text, or null when the reply did not give it. */
    public String getDescription() {
        return native_getDescription(handle());
    }

    /** The address of the profile's cover photo, or null when the reply did not give it. */
    public String getCoverPhotoUrl() {
        return native_getCoverPhotoUrl(handle());
    }

    /** The server of the cover photo, or -1 when the reply did not give it. */
    public int getCoverPhotoServer() {
        return native_getCoverPhotoServer(handle());
    }

    /** The farm of the cover photo, or -1 when the reply did not give it. */
    public int getCoverPhotoFarm() {
        return native_getCoverPhotoFarm(handle());
    }

    /** How many photosets the member has, or -1 when the reply did not give it. */
    public int getAlbumsCount() {
        return native_getAlbumsCount(handle());
    }

    /**
     * Sets the address of the member's website; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setWebsiteUrl(String value) {
        return native_setWebsiteUrl(handle(), value);
    }

    /**
     * Sets the name of the member's website; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setWebsiteName(String value) {
        return native_setWebsiteName(handle(), value);
    }

    /**
     * Sets the user name; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setUserName(String value) {
        return native_setUserName(handle(), value);
    }

    /**
     * Sets the time zone's offset from UTC ("+01:00"); null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setTimeZoneOffset(String value) {
        return native_setTimeZoneOffset(handle(), value);
    }

    /**
     * Sets the time zone's name; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setTimeZoneLabel(String value) {
        return native_setTimeZoneLabel(handle(), value);
    }

    /**
     * Sets the real name; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setRealName(String value) {
        return native_setRealName(handle(), value);
    }

    /**
     * Sets how often the member's photos were viewed.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setPhotosViews(int value) {
        return native_setPhotosViews(handle(), value);
    }

    /**
     * Sets when the member's first photo was taken, as the service writes it; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setPhotosFirstDateTaken(String value) {
        return native_setPhotosFirstDateTaken(handle(), value);
    }

    /**
     * Sets when the member's first photo was uploaded, in seconds since the epoch.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setPhotosFirstDate(long value) {
        return native_setPhotosFirstDate(handle(), value);
    }

    /**
     * Sets how many photos the member has.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setPhotosCount(int value) {
        return native_setPhotosCount(handle(), value);
    }

    /**
     * Sets the member's id; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setNsid(String value) {
        return native_setNsid(handle(), value);
    }

    /**
     * Sets where the member lives; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setLocation(String value) {
        return native_setLocation(handle(), value);
    }

    /**
     * Sets whether the member has a pro account: 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setIsPro(int value) {
        return native_setIsPro(handle(), value);
    }

    /**
     * Sets whether the caller blocked the member: 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setIsIgnored(int value) {
        return native_setIsIgnored(handle(), value);
    }

    /**
     * Sets whether the caller marked the member as a friend: 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setIsFriend(int value) {
        return native_setIsFriend(handle(), value);
    }

    /**
     * Sets whether the caller marked the member as family: 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setIsFamily(int value) {
        return native_setIsFamily(handle(), value);
    }

    /**
     * Sets whether the member is one of the caller's contacts: 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setIsContact(int value) {
        return native_setIsContact(handle(), value);
    }

    /**
     * Sets the address of the small buddy icon; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setIconUrlSmall(String value) {
        return native_setIconUrlSmall(handle(), value);
    }

    /**
     * Sets the address of the high-resolution buddy icon; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setIconUrlRetina(String value) {
        return native_setIconUrlRetina(handle(), value);
    }

    /**
     * Sets the address of the medium buddy icon; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setIconUrlMedium(String value) {
        return native_setIconUrlMedium(handle(), value);
    }

    /**
     * Sets the address of the large buddy icon; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setIconUrlLarge(String value) {
        return native_setIconUrlLarge(handle(), value);
    }

    /**
     * Sets the address of the default buddy icon; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setIconUrlDefault(String value) {
        return native_setIconUrlDefault(handle(), value);
    }

    /**
     * Sets the server of the buddy icon.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setIconServer(int value) {
        return native_setIconServer(handle(), value);
    }

    /**
     * Sets the farm of the buddy icon.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setIconFarm(int value) {
        return native_setIconFarm(handle(), value);
    }

    /**
     * Sets how many groups the member belongs to.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setGroupsCount(int value) {
        return native_setGroupsCount(handle(), value);
    }

    /**
     * Sets how many groups the member runs.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setGroupsAdminCount(int value) {
        return native_setGroupsAdminCount(handle(), value);
    }

    /**
     * Sets the gender as the member gave it; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setGender(String value) {
        return native_setGender(handle(), value);
    }

    /**
     * Sets how many contacts the member has.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setFollowing(int value) {
        return native_setFollowing(handle(), value);
    }

    /**
     * Sets how many members have the member as a contact.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setFollower(int value) {
        return native_setFollower(handle(), value);
    }

    /**
     * Sets how many favorites the member has.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setFavoritesCount(int value) {
        return native_setFavoritesCount(handle(), value);
    }

    /**
     * Sets the profile text; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setDescription(String value) {
        return native_setDescription(handle(), value);
    }

    /**
     * Sets the address of the profile's cover photo; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setCoverPhotoUrl(String value) {
        return native_setCoverPhotoUrl(handle(), value);
    }

    /**
     * Sets the server of the cover photo.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setCoverPhotoServer(int value) {
        return native_setCoverPhotoServer(handle(), value);
    }

    /**
     * Sets the farm of the cover photo.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setCoverPhotoFarm(int value) {
        return native_setCoverPhotoFarm(handle(), value);
    }

    /**
     * Sets how many photosets the member has.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setAlbumsCount(int value) {
        return native_setAlbumsCount(handle(), value);
    }

    /**
     * Fills what this person does not know from another description of the same member (the
     * same nsid), without overwriting what it knows.
     * @return true when merged; false when the nsids differ, either wrapper is closed, or
     * memory ran out (what was merged stays merged)
     */
    public boolean merge(GlintoPerson source) {
        return native_personMerge(handle(), source == null ? 0 : source.handle()) == 0;
    }

    /**
     * A new person with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoPerson copy() {
        return native_copy(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPerson.natives
    native java.lang.String native_getWebsiteUrl(long p0);
    native java.lang.String native_getWebsiteName(long p0);
    native java.lang.String native_getUserName(long p0);
    native java.lang.String native_getTimeZoneOffset(long p0);
    native java.lang.String native_getTimeZoneLabel(long p0);
    native java.lang.String native_getRealName(long p0);
    native int native_getPhotosViews(long p0);
    native java.lang.String native_getPhotosFirstDateTaken(long p0);
    native long native_getPhotosFirstDate(long p0);
    native int native_getPhotosCount(long p0);
    native java.lang.String native_getNsid(long p0);
    native java.lang.String native_getLocation(long p0);
    native int native_getIsPro(long p0);
    native int native_getIsIgnored(long p0);
    native int native_getIsFriend(long p0);
    native int native_getIsFamily(long p0);
    native int native_getIsContact(long p0);
    native java.lang.String native_getIconUrlSmall(long p0);
    native java.lang.String native_getIconUrlRetina(long p0);
    native java.lang.String native_getIconUrlMedium(long p0);
    native java.lang.String native_getIconUrlLarge(long p0);
    native java.lang.String native_getIconUrlDefault(long p0);
    native int native_getIconServer(long p0);
    native int native_getIconFarm(long p0);
    native int native_getGroupsCount(long p0);
    native int native_getGroupsAdminCount(long p0);
    native java.lang.String native_getGender(long p0);
    native int native_getFollowing(long p0);
    native int native_getFollower(long p0);
    native int native_getFavoritesCount(long p0);
    native java.lang.String native_getDescription(long p0);
    native java.lang.String native_getCoverPhotoUrl(long p0);
    native int native_getCoverPhotoServer(long p0);
    native int native_getCoverPhotoFarm(long p0);
    native int native_getAlbumsCount(long p0);
    native boolean native_setWebsiteUrl(long p0, java.lang.String p1);
    native boolean native_setWebsiteName(long p0, java.lang.String p1);
    native boolean native_setUserName(long p0, java.lang.String p1);
    native boolean native_setTimeZoneOffset(long p0, java.lang.String p1);
    native boolean native_setTimeZoneLabel(long p0, java.lang.String p1);
    native boolean native_setRealName(long p0, java.lang.String p1);
    native boolean native_setPhotosViews(long p0, int p1);
    native boolean native_setPhotosFirstDateTaken(long p0, java.lang.String p1);
    native boolean native_setPhotosFirstDate(long p0, long p1);
    native boolean native_setPhotosCount(long p0, int p1);
    native boolean native_setNsid(long p0, java.lang.String p1);
    native boolean native_setLocation(long p0, java.lang.String p1);
    native boolean native_setIsPro(long p0, int p1);
    native boolean native_setIsIgnored(long p0, int p1);
    native boolean native_setIsFriend(long p0, int p1);
    native boolean native_setIsFamily(long p0, int p1);
    native boolean native_setIsContact(long p0, int p1);
    native boolean native_setIconUrlSmall(long p0, java.lang.String p1);
    native boolean native_setIconUrlRetina(long p0, java.lang.String p1);
    native boolean native_setIconUrlMedium(long p0, java.lang.String p1);
    native boolean native_setIconUrlLarge(long p0, java.lang.String p1);
    native boolean native_setIconUrlDefault(long p0, java.lang.String p1);
    native boolean native_setIconServer(long p0, int p1);
    native boolean native_setIconFarm(long p0, int p1);
    native boolean native_setGroupsCount(long p0, int p1);
    native boolean native_setGroupsAdminCount(long p0, int p1);
    native boolean native_setGender(long p0, java.lang.String p1);
    native boolean native_setFollowing(long p0, int p1);
    native boolean native_setFollower(long p0, int p1);
    native boolean native_setFavoritesCount(long p0, int p1);
    native boolean native_setDescription(long p0, java.lang.String p1);
    native boolean native_setCoverPhotoUrl(long p0, java.lang.String p1);
    native boolean native_setCoverPhotoServer(long p0, int p1);
    native boolean native_setCoverPhotoFarm(long p0, int p1);
    native boolean native_setAlbumsCount(long p0, int p1);
    native int native_personMerge(long p0, long p1);
    native GlintoPerson native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
