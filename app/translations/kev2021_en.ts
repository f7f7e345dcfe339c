<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="id">
<context>
    <name>kev::ChartImage</name>
    <message>
        <source>Salin ke papan klip</source>
        <translation>Copy to Clipboard</translation>
    </message>
</context>
<context>
    <name>kev::GridInstallDialog</name>
    <message>
        <source>Data hazard</source>
        <translation>Hazard data</translation>
    </message>
    <message>
        <source>Data hazard: folder berisi PGA-SS-S1.CSV dan TL.CSV</source>
        <translation>Data hazard: the folder of PGA-SS-S1.CSV and TL.CSV</translation>
    </message>
    <message>
        <source>Nama grid (huruf, angka, &apos;.&apos;, &apos;_&apos; atau &apos;-&apos;):</source>
        <translation>The grid&apos;s name (letters, digits, &apos;.&apos;, &apos;_&apos; or &apos;-&apos;):</translation>
    </message>
    <message>
        <source>Grid %1 telah dipasang (digest %2). Grid ini dipakai mulai KEV2021 dan kevcalc dijalankan berikutnya.

Grid yang terpasang:
%3</source>
        <translation>The grid %1 is installed (digest %2). It is the grid in use from the next start of KEV2021 and kevcalc.

Installed grids:
%3</translation>
    </message>
</context>
<context>
    <name>kev::GroundMotionSheet</name>
    <message>
        <source>Rekaman gempa diskalakan ke spektrum MCER kelas situs yang dihitung (ASCE 7-16 16.2.3, diadopsi SNI 1726:2019 pasal 11). Buka suite CSV (id, file1, file2, units, dt, scale_min, scale_max) atau tambah rekaman AT2, isi periode bangunan T atau rentang periode A,B, lalu Hitung. Cocokkan menyesuaikan setiap rekaman sampai spektrumnya mengikuti target (Al Atik dan Abrahamson 2010; ASCE 7-16 16.2.3.3).</source>
        <translation>Ground-motion records scaled to the MCER spectrum of the site class computed (ASCE 7-16 16.2.3, adopted by SNI 1726:2019 section 11). Open a suite CSV (id, file1, file2, units, dt, scale_min, scale_max) or add AT2 records, enter the building&apos;s period T or a period range A,B, then Calculate. Match adjusts each record until its spectrum follows the target (Al Atik and Abrahamson 2010; ASCE 7-16 16.2.3.3).</translation>
    </message>
    <message>
        <source>Buka suite...</source>
        <translation>Open suite...</translation>
    </message>
    <message>
        <source>Tambah rekaman...</source>
        <translation>Add records...</translation>
    </message>
    <message>
        <source>T atau TX,TY</source>
        <translation>T or TX,TY</translation>
    </message>
    <message>
        <source>A,B</source>
        <translation>A,B</translation>
    </message>
    <message>
        <source>Hitung</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Cocokkan</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>Cocokkan setiap rekaman ke target MCER dalam ±10 % pada rentang periode</source>
        <translation>Match each record to the MCER target within ±10 % over the period range</translation>
    </message>
    <message>
        <source>Batal</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>id</source>
        <translation>id</translation>
    </message>
    <message>
        <source>berkas</source>
        <translation>files</translation>
    </message>
    <message>
        <source>dt (detik)</source>
        <translation>dt (s)</translation>
    </message>
    <message>
        <source>durasi (detik)</source>
        <translation>duration (s)</translation>
    </message>
    <message>
        <source>PGA terskala (g)</source>
        <translation>scaled PGA (g)</translation>
    </message>
    <message>
        <source>faktor</source>
        <translation>factor</translation>
    </message>
    <message>
        <source>Periode bangunan T (detik)</source>
        <translation>Building period T (s)</translation>
    </message>
    <message>
        <source>atau rentang periode A,B (detik)</source>
        <translation>or period range A,B (s)</translation>
    </message>
    <message>
        <source>Target berubah: tekan Hitung untuk menskalakan lagi.</source>
        <translation>The target has changed: press Calculate to scale again.</translation>
    </message>
    <message>
        <source>Buka suite rekaman gempa</source>
        <translation>Open a suite of ground-motion records</translation>
    </message>
    <message>
        <source>Suite CSV (*.csv *.CSV)</source>
        <translation>Suite CSV (*.csv *.CSV)</translation>
    </message>
    <message>
        <source>Rekaman PEER AT2 (*.AT2 *.at2)</source>
        <translation>PEER AT2 records (*.AT2 *.at2)</translation>
    </message>
    <message>
        <source>Komponen pertama</source>
        <translation>First component</translation>
    </message>
    <message>
        <source>Komponen kedua (batal: satu komponen)</source>
        <translation>Second component (cancel: one component)</translation>
    </message>
    <message>
        <source>(rekaman ditambahkan, suite belum disimpan)</source>
        <translation>(records added, suite not saved)</translation>
    </message>
    <message>
        <source>Buka suite atau tambah rekaman dulu.</source>
        <translation>Open a suite or add records first.</translation>
    </message>
    <message>
        <source>Hitung dulu spektrum satu kelas situs: targetnya spektrum MCER kelas itu.</source>
        <translation>First compute the spectrum of one site class: the target is that class&apos;s MCER spectrum.</translation>
    </message>
    <message>
        <source>Mencocokkan...</source>
        <translation>Matching...</translation>
    </message>
    <message>
        <source>Menghitung...</source>
        <translation>Calculating...</translation>
    </message>
    <message>
        <source>Dibatalkan.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Percepatan (g)</source>
        <translation>Acceleration (g)</translation>
    </message>
    <message>
        <source>Kecepatan (m/detik)</source>
        <translation>Velocity (m/s)</translation>
    </message>
    <message>
        <source>Perpindahan (m)</source>
        <translation>Displacement (m)</translation>
    </message>
    <message>
        <source>%1, maks. %2</source>
        <translation>%1, max. %2</translation>
    </message>
</context>
<context>
    <name>kev::LateralForceSheet</name>
    <message>
        <source>Tingkat bangunan dari bawah ke atas: nama, elevasi di atas taraf penjepitan (m) dan berat seismik (kN). Ketik, tempel dari spreadsheet (Ctrl+V) atau buka file CSV. Nilai desain, Ie dan KDS diambil dari hasil hitungan: pilih satu kelas situs dan kategori risiko.</source>
        <translation>The building's levels from the bottom up: name, elevation above the base (m) and seismic weight (kN). Type, paste from a spreadsheet (Ctrl+V) or open a CSV file. The design values, Ie and the SDC come from the calculation: choose one site class and a risk category.</translation>
    </message>
    <message>
        <source>Tingkat</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Elevasi (m)</source>
        <translation>Elevation (m)</translation>
    </message>
    <message>
        <source>Berat (kN)</source>
        <translation>Weight (kN)</translation>
    </message>
    <message>
        <source>Buka bangunan...</source>
        <translation>Open building...</translation>
    </message>
    <message>
        <source>Simpan bangunan...</source>
        <translation>Save building...</translation>
    </message>
    <message>
        <source>Cari sistem (nomor atau nama)</source>
        <translation>Search a system (number or name)</translation>
    </message>
    <message>
        <source>kosong: Ta</source>
        <translation>empty: Ta</translation>
    </message>
    <message>
        <source>kosong: sama dengan X</source>
        <translation>empty: same as X</translation>
    </message>
    <message>
        <source>kosong: tidak ada</source>
        <translation>empty: none</translation>
    </message>
    <message>
        <source>Ta = 0,1 N (rangka pemikul momen, N &lt;= 12, tinggi tingkat &gt;= 3 m)</source>
        <translation>Ta = 0.1 N (moment frames, N &lt;= 12, story heights &gt;= 3 m)</translation>
    </message>
    <message>
        <source>Sistem struktur</source>
        <translation>Structural system</translation>
    </message>
    <message>
        <source>Arah X</source>
        <translation>Direction X</translation>
    </message>
    <message>
        <source>Arah Y</source>
        <translation>Direction Y</translation>
    </message>
    <message>
        <source>Periode analisis T (detik)</source>
        <translation>Analysis period T (s)</translation>
    </message>
    <message>
        <source>Geser dasar ragam Vt (kN)</source>
        <translation>Modal base shear Vt (kN)</translation>
    </message>
    <message>
        <source>Rincian dan pasal</source>
        <translation>Details and clauses</translation>
    </message>
    <message>
        <source>tabel tingkat</source>
        <translation>table of levels</translation>
    </message>
    <message>
        <source>(sama dengan X)</source>
        <translation>(same as X)</translation>
    </message>
    <message>
        <source>Isi tabel tingkat: elevasi dan berat tiap tingkat.</source>
        <translation>Fill in the table of levels: each level's elevation and weight.</translation>
    </message>
    <message>
        <source>Tabel tingkat: %1</source>
        <translation>Table of levels: %1</translation>
    </message>
    <message>
        <source>Hitung spektrum untuk satu kelas situs dan kategori risiko.</source>
        <translation>Calculate the spectrum of one site class with a risk category.</translation>
    </message>
    <message>
        <source>Hitung lagi: hasil belum memuat bangunan ini.</source>
        <translation>Calculate again: the results do not hold this building yet.</translation>
    </message>
    <message>
        <source>Arah %1: %2</source>
        <translation>Direction %1: %2</translation>
    </message>
    <message>
        <source>KDS %1, V arah X = %2 kN, arah Y = %3 kN.</source>
        <translation>SDC %1, V in X = %2 kN, in Y = %3 kN.</translation>
    </message>
    <message>
        <source>Buka bangunan</source>
        <translation>Open building</translation>
    </message>
    <message>
        <source>Bangunan CSV (*.csv *.CSV)</source>
        <translation>Building CSV (*.csv *.CSV)</translation>
    </message>
    <message>
        <source>Simpan bangunan</source>
        <translation>Save building</translation>
    </message>
</context>
<context>
    <name>kev::LazyPicture</name>
    <message>
        <source>Roda tetikus atau + dan - memperbesar, seret atau tombol panah menggeser, klik ganda atau 0 menampilkan seluruhnya</source>
        <translation>The mouse wheel or + and - zoom, a drag or the arrow keys move, a double click or 0 shows it whole</translation>
    </message>
</context>
<context>
    <name>kev::MapBrowser</name>
    <message>
        <source>Peta tidak dapat ditampilkan: modulnya (%1) tidak ditemukan atau tidak termuat.
%2</source>
        <translation>The map cannot be shown: its module (%1) was not found or did not load.
%2</translation>
    </message>
</context>
<context>
    <name>kev::MapSheet</name>
    <message>
        <source>&amp;Alamat</source>
        <translation>&amp;Address</translation>
    </message>
    <message>
        <source>&amp;Buka</source>
        <translation>&amp;Go</translation>
    </message>
</context>
<context>
    <name>kev::OfflineMap</name>
    <message>
        <source>Peta Lokasi</source>
        <translation>Site Map</translation>
    </message>
    <message>
        <source>Cari tempat…</source>
        <translation>Search places…</translation>
    </message>
    <message>
        <source>Tidak ada tempat dengan awal nama itu</source>
        <translation>No place has a name that begins so</translation>
    </message>
    <message>
        <source>Lintang %1   Bujur %2</source>
        <translation>Latitude %1   Longitude %2</translation>
    </message>
    <message>
        <source>Peta offline</source>
        <translation>Offline map</translation>
    </message>
    <message>
        <source>OpenStreetMap (online)</source>
        <translation>OpenStreetMap (online)</translation>
    </message>
    <message>
        <source>Tempat</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>Peta bahaya</source>
        <translation>Hazard map</translation>
    </message>
    <message>
        <source>tidak ada</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1 dan %2 tempat lain</source>
        <translation>%1 and %2 other places</translation>
    </message>
    <message>
        <source>Lokasi perhitungan terakhir</source>
        <translation>The site computed last</translation>
    </message>
    <message>
        <source>OpenStreetMap tidak dapat dihubungi; peta offline ditampilkan.</source>
        <translation>OpenStreetMap cannot be reached; the offline map is shown.</translation>
    </message>
    <message>
        <source>Daratan: Natural Earth</source>
        <translation>Land: Natural Earth</translation>
    </message>
    <message>
        <source>Tempat: TabelKoordinat.CSV (ODbL), dengan data GeoNames (CC BY 4.0)</source>
        <translation>Places: TabelKoordinat.CSV (ODbL), with GeoNames data (CC BY 4.0)</translation>
    </message>
</context>
<context>
    <name>kev::ProjectDialog</name>
    <message>
        <source>Data Proyek</source>
        <translation>Project Data</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Batal</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kev::Prompts</name>
    <message>
        <source>&amp;Simpan</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Jangan simpan</source>
        <translation>&amp;Don&apos;t Save</translation>
    </message>
    <message>
        <source>&amp;Batal</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>kev::SaveDialogs</name>
    <message>
        <source>Spektrum untuk ETABS, SAP2000, CSiBridge: kepala $, T&lt;TAB&gt;Sa (*.txt)</source>
        <translation>Spectrum for ETABS, SAP2000, CSiBridge: $ header, T&lt;TAB&gt;Sa (*.txt)</translation>
    </message>
    <message>
        <source>Kolom polos: T Sa (*.txt)</source>
        <translation>Plain columns: T Sa (*.txt)</translation>
    </message>
    <message>
        <source>Spektrum MCER untuk ETABS, SAP2000, CSiBridge: kepala $, T&lt;TAB&gt;Sa (*.txt)</source>
        <translation>MCER spectrum for ETABS, SAP2000, CSiBridge: $ header, T&lt;TAB&gt;Sa (*.txt)</translation>
    </message>
    <message>
        <source>Spektrum MCER, kolom polos: T Sa (*.txt)</source>
        <translation>MCER spectrum, plain columns: T Sa (*.txt)</translation>
    </message>
    <message>
        <source>Belum ada yang dapat disimpan: hitunglah spektrum dahulu dengan &quot;Hitung !&quot;.</source>
        <translation>Nothing to save yet: compute a spectrum first with &quot;Calculate !&quot;.</translation>
    </message>
    <message>
        <source>Tidak ada yang disimpan: hasil yang ditampilkan bukan hasil masukan di layar. Hitunglah dahulu dengan &quot;Hitung !&quot;.</source>
        <translation>Nothing is saved: the results shown are not those of the input on screen. Compute them first with &quot;Calculate !&quot;.</translation>
    </message>
    <message>
        <source>Simpan PDF…</source>
        <translation>Save PDF…</translation>
    </message>
    <message>
        <source>Simpan spektrum…</source>
        <translation>Save spectrum…</translation>
    </message>
    <message>
        <source>Berkas teks (*.TXT)</source>
        <translation>Text Files (*.TXT)</translation>
    </message>
    <message>
        <source>Simpan laporan</source>
        <translation>Save the report</translation>
    </message>
    <message>
        <source>Semua gambar (*.jpg *.jpeg *.png *.bmp *.svg)</source>
        <translation>All pictures (*.jpg *.jpeg *.png *.bmp *.svg)</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>Gambar JPEG (*.jpg *.jpeg)</source>
        <translation>JPEG Image File (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Gambar PNG (*.png)</source>
        <translation>PNG Image File (*.png)</translation>
    </message>
    <message>
        <source>Gambar SVG (*.svg)</source>
        <translation>SVG Drawing (*.svg)</translation>
    </message>
    <message>
        <source>Simpan grafik</source>
        <translation>Save the chart</translation>
    </message>
    <message>
        <source>Dokumen PDF (*.pdf)</source>
        <translation>PDF Document (*.pdf)</translation>
    </message>
    <message>
        <source>Simpan laporan sebagai PDF</source>
        <translation>Save the report as PDF</translation>
    </message>
    <message>
        <source>Simpan spektrum: satu berkas per kelas, dinamai menurut kelas</source>
        <translation>Save the spectra: one file per class, named by class</translation>
    </message>
    <message>
        <source>Simpan spektrum</source>
        <translation>Save the spectrum</translation>
    </message>
</context>
<context>
    <name>kev::Sheets</name>
    <message>
        <source>Peta PGA MCEg</source>
        <translation>PGA MCEg Map</translation>
    </message>
    <message>
        <source>Peta MCER Ss</source>
        <translation>MCER Ss Map</translation>
    </message>
    <message>
        <source>Peta MCER S1</source>
        <translation>MCER S1 Map</translation>
    </message>
    <message>
        <source>Peta CRS</source>
        <translation>CRS Map</translation>
    </message>
    <message>
        <source>Peta CR1</source>
        <translation>CR1 Map</translation>
    </message>
    <message>
        <source>Peta TL</source>
        <translation>TL Map</translation>
    </message>
    <message>
        <source>Laporan Teks</source>
        <translation>Text Result</translation>
    </message>
    <message>
        <source>Rumus</source>
        <translation>Formula</translation>
    </message>
    <message>
        <source>Kredit</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Sumber</source>
        <translation>Resource</translation>
    </message>
    <message>
        <source>Sumber dan tautan unduhan yang berkaitan dengan gempa bumi</source>
        <translation>Resource and Download Links related to Earthquake</translation>
    </message>
    <message>
        <source>Klasifikasi Situs</source>
        <translation>Site Classification</translation>
    </message>
    <message>
        <source>Lokasi</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Grafik Respons Spektra</source>
        <translation>Response Spectrum</translation>
    </message>
    <message>
        <source>Rekaman Gempa</source>
        <translation>Ground Motions</translation>
    </message>
    <message>
        <source>Gaya Lateral</source>
        <translation>Lateral Forces</translation>
    </message>
</context>
<context>
    <name>kev::SitePanel</name>
    <message>
        <source>Tempat bernama: ketik huruf pertama sebuah nama.
(P) provinsi, di ibu kotanya; (B) kabupaten; (C) kecamatan.
Nama lain adalah kota, ibu kota kabupaten, kota kecil dan desa.
[bujur, lintang] di belakang nama yang dipakai beberapa tempat.</source>
        <translation>Named places: type the first letters of a name.
(P) province, at its capital; (B) regency (kabupaten); (C) district seat (kecamatan).
Other names are cities, regency seats, towns and villages.
[longitude, latitude] after a name that several places share.</translation>
    </message>
    <message>
        <source>&amp;Kelas</source>
        <translation>Site c&amp;lass</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Kelas situs dari log tanah %1 (lembar Klasifikasi Situs); memilih kelas lain membatalkannya.</source>
        <translation>Site class from the soil log %1 (sheet Site Classification); choosing another class cancels it.</translation>
    </message>
    <message>
        <source>&amp;Kelas ?</source>
        <translation>Site c&amp;lass ?</translation>
    </message>
    <message>
        <source>Log tanah telah diubah dan tidak memberi kelas: pilih kelas situs.</source>
        <translation>The soil log has changed and gives no class: choose a site class.</translation>
    </message>
    <message>
        <source>per kelas</source>
        <translation>per class</translation>
    </message>
    <message>
        <source>Data Koordinat</source>
        <translation>Coordinate Data</translation>
    </message>
    <message>
        <source>Data ha&amp;zard…</source>
        <translation>Ha&amp;zard data…</translation>
    </message>
    <message>
        <source>Memasang grid hazard lain dari sebuah folder, diperiksa menurut aturan grid; setiap keluaran menyebut grid asalnya</source>
        <translation>Install another hazard grid from a folder, checked against the rules of the grid; every output names the grid it comes from</translation>
    </message>
    <message>
        <source>Bujur, derajat timur</source>
        <translation>Longitude, degrees east</translation>
    </message>
    <message>
        <source>Lintang, derajat (selatan negatif)</source>
        <translation>Latitude, degrees (south negative)</translation>
    </message>
    <message>
        <source>&amp;Lokasi</source>
        <translation>Locatio&amp;n</translation>
    </message>
    <message>
        <source>&amp;Bujur</source>
        <translation>Lon&amp;gitude</translation>
    </message>
    <message>
        <source>Li&amp;ntang</source>
        <translation>Lat&amp;itude</translation>
    </message>
    <message>
        <source>&amp;Hitung !</source>
        <translation>&amp;Calculate !</translation>
    </message>
    <message>
        <source>T&amp;utup</source>
        <translation>Cl&amp;ose</translation>
    </message>
    <message>
        <source>Lihat &amp;peta</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>B&amp;ersihkan</source>
        <translation>Clea&amp;r</translation>
    </message>
    <message>
        <source>Konversi</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Menghitung spektrum situs (Enter di kotak isian)</source>
        <translation>Computes the site&apos;s spectrum (Enter in an input box)</translation>
    </message>
    <message>
        <source>Menampilkan titik bujur dan lintang di peta</source>
        <translation>Shows the point of the longitude and latitude on the map</translation>
    </message>
    <message>
        <source>Mengosongkan grafik</source>
        <translation>Clears the chart</translation>
    </message>
    <message>
        <source>Di batuan dasar:</source>
        <translation>Results at Bedrock:</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>Input manual: perhitungan memakai PGA, Ss, S1 dan TL seperti diketik di kotaknya (nilai resmi situs); PGA boleh kosong. Bujur, lintang dan Lokasi lalu hanya menamai laporan dan grafik.</source>
        <translation>Input manual: the run takes PGA, Ss, S1 and TL as typed in their boxes (the official values of the site); PGA may be left empty. Longitude, latitude and Location then only label the report and the chart.</translation>
    </message>
    <message>
        <source>Percepatan puncak batuan dasar (MCEG), g</source>
        <translation>Peak Ground Acceleration (MCEg) at Bedrock, g</translation>
    </message>
    <message>
        <source>Percepatan puncak (MCEG) pada kelas situs: PGAm = FPGA x PGA</source>
        <translation>Peak Ground Acceleration (MCEg) at the site class: PGAm = FPGA x PGA</translation>
    </message>
    <message>
        <source>Percepatan spektral periode pendek (MCER) di batuan dasar, g</source>
        <translation>Short Period Spectral (MCEr) at Bedrock, g</translation>
    </message>
    <message>
        <source>Percepatan spektral periode 1 detik (MCER) di batuan dasar, g</source>
        <translation>Long Period Spectral (MCEr) at Bedrock, g</translation>
    </message>
    <message>
        <source>Periode transisi periode panjang TL, dalam detik</source>
        <translation>Long-period transition period TL, in seconds</translation>
    </message>
    <message>
        <source>P&amp;GA</source>
        <translation>&amp;PGA</translation>
    </message>
    <message>
        <source>PG&amp;Am</source>
        <translation>PG&amp;Am</translation>
    </message>
    <message>
        <source>&amp;Ss</source>
        <translation>&amp;Ss</translation>
    </message>
    <message>
        <source>S&amp;1</source>
        <translation>S&amp;1</translation>
    </message>
    <message>
        <source>&amp;TL</source>
        <translation>&amp;TL</translation>
    </message>
    <message>
        <source>Kelas situs</source>
        <translation>Site Class</translation>
    </message>
    <message>
        <source>S&amp;impan grafik dan teks </source>
        <translation>Sa&amp;ve Graph and Text </translation>
    </message>
    <message>
        <source>Tmax: periode terpanjang grafik dan spektrum, dalam detik</source>
        <translation>Tmax: the longest period of the chart and the spectrum, in seconds</translation>
    </message>
    <message>
        <source>Tma&amp;x</source>
        <translation>Tma&amp;x</translation>
    </message>
    <message>
        <source>detik</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Kategori risiko bangunan (- untuk tanpa)</source>
        <translation>The building&apos;s risk category (- for none)</translation>
    </message>
    <message>
        <source>Kategori &amp;Risiko</source>
        <translation>Ris&amp;k Category</translation>
    </message>
    <message>
        <source>M&amp;CER</source>
        <translation>MC&amp;ER</translation>
    </message>
    <message>
        <source>Menampilkan spektrum MCER, putus-putus, di samping kurva desain</source>
        <translation>Show the MCER spectrum, dashed, beside the design curve</translation>
    </message>
    <message>
        <source>Kategori Desain Seismik (KDS)</source>
        <translation>Seismic Design Category (SDC)</translation>
    </message>
    <message>
        <source>K&amp;DS</source>
        <translation>S&amp;DC</translation>
    </message>
    <message>
        <source>Simpan PDF…, simpan spektrum…, proyek</source>
        <translation>Save PDF…, save spectrum…, project</translation>
    </message>
    <message>
        <source>Titik ini di laut: nilainya dari grid; periksa lokasinya.</source>
        <translation>This point lies at sea: its values are the grid&apos;s; check the site.</translation>
    </message>
</context>
<context>
    <name>kev::SoilSheet</name>
    <message>
        <source>Dasar (m)</source>
        <translation>Bottom (m)</translation>
    </message>
    <message>
        <source>vs (m/s)</source>
        <translation>vs (m/s)</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>su (kPa)</source>
        <translation>su (kPa)</translation>
    </message>
    <message>
        <source>PI (%)</source>
        <translation>PI (%)</translation>
    </message>
    <message>
        <source>w (%)</source>
        <translation>w (%)</translation>
    </message>
    <message>
        <source>Tanah</source>
        <translation>Soil</translation>
    </message>
    <message>
        <source>Khusus</source>
        <translation>Special</translation>
    </message>
    <message>
        <source>Buka log tanah</source>
        <translation>Open a soil log</translation>
    </message>
    <message>
        <source>Simpan log tanah</source>
        <translation>Save the soil log</translation>
    </message>
    <message>
        <source>Log tanah CSV (*.csv *.CSV)</source>
        <translation>Soil log CSV (*.csv *.CSV)</translation>
    </message>
    <message>
        <source>Lapisan tanah dari atas ke bawah: kedalaman dasar lapisan (m), vs (m/s), N-SPT, su (kPa), PI (%), w (%), jenis tanah (lempung / pasir) dan tanah khusus (liquefiable, sensitive, collapsible, peat). Ketik, tempel dari spreadsheet (Ctrl+V) atau buka file CSV.</source>
        <translation>The soil&apos;s layers from the top down: the depth of each layer&apos;s bottom (m), vs (m/s), N-SPT, su (kPa), PI (%), w (%), the soil (cohesive / cohesionless, or lempung / pasir) and special soil (liquefiable, sensitive, collapsible, peat). Type, paste from a spreadsheet (Ctrl+V) or open a CSV file.</translation>
    </message>
    <message>
        <source>Lapisan &amp;terakhir menerus sampai 30 m</source>
        <translation>The las&amp;t layer goes on to 30 m</translation>
    </message>
    <message>
        <source>B&amp;uka log…</source>
        <translation>O&amp;pen log…</translation>
    </message>
    <message>
        <source>Simpan l&amp;og…</source>
        <translation>Sa&amp;ve log…</translation>
    </message>
    <message>
        <source>&amp;Gunakan kelas ini</source>
        <translation>&amp;Use this class</translation>
    </message>
</context>
<context>
    <name>kev::TForm1</name>
    <message>
        <source>CATATAN: periksalah daerah dengan kontur yang lebih rapat dari 0,1 derajat; hasil interpolasi di sana dapat lebih kecil daripada nilai sebenarnya.</source>
        <translation>NOTE: Please check for area with contour smaller than 0.1deg, there is a possibility that the interpolated result can be smaller than the actual value.</translation>
    </message>
    <message>
        <source>Untuk Kelas Situs SF - Tanah Khusus, Spektrum Respons tidak dapat ditampilkan, karena memerlukan test tambahan dan perhitungan khusus.</source>
        <translation>For site class SF - Special Soil no response spectrum can be shown: it needs additional tests and a site-specific analysis.</translation>
    </message>
    <message>
        <source>Kelas situs dari log tanah tidak berlaku lagi: log tanah telah diubah dan tidak memberi kelas. Pilih kelas situs, atau lengkapi log dan tekan &quot;Gunakan kelas ini&quot;.</source>
        <translation>The site class from the soil log no longer holds: the soil log has changed and gives no class. Choose a site class, or complete the log and press &quot;Use this class&quot;.</translation>
    </message>
    <message>
        <source>Tidak ada yang dihitung: grid hazard tidak termuat seluruhnya.
%1</source>
        <translation>Nothing is computed: the hazard grid did not load completely.
%1</translation>
    </message>
    <message>
        <source>Bahasa</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Bahasa Indonesia</source>
        <translation>Bahasa Indonesia</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Terjemahan jendela tidak dapat dimuat.</source>
        <translation>The window&apos;s translation cannot be loaded.</translation>
    </message>
    <message>
        <source>KEV2021 %1
Spektrum respons desain menurut SNI 1726:2019 untuk situs di Indonesia.
Lisensi: MIT.

%2</source>
        <translation>KEV2021 %1
Design response spectra to SNI 1726:2019 for sites in Indonesia.
Licence: MIT.

%2</translation>
    </message>
    <message>
        <source>Simpan Proyek…</source>
        <translation>Save Project…</translation>
    </message>
    <message>
        <source>Buka Proyek…</source>
        <translation>Open Project…</translation>
    </message>
    <message>
        <source>Data Proyek…</source>
        <translation>Project Data…</translation>
    </message>
    <message>
        <source>Laporan PDF dalam bahasa Inggris</source>
        <translation>PDF report in English</translation>
    </message>
    <message>
        <source>Proyek Terakhir</source>
        <translation>Recent Projects</translation>
    </message>
    <message>
        <source>Proyek KEV2021 (*.kevjob)</source>
        <translation>KEV2021 project (*.kevjob)</translation>
    </message>
    <message>
        <source>Proyek ini memiliki perubahan yang belum disimpan. Simpan sebelum ditutup?</source>
        <translation>This project has unsaved changes. Save them before closing?</translation>
    </message>
    <message>
        <source>Proyek tidak dapat dibuka: %1
%2</source>
        <translation>The project cannot be opened: %1
%2</translation>
    </message>
    <message>
        <source>Proyek tidak dapat disimpan: %1</source>
        <translation>The project cannot be saved: %1</translation>
    </message>
    <message>
        <source>KEV2021: spektrum respons desain SNI 1726:2019 untuk sebuah situs di Indonesia.

Situs: pilih tempat di &quot;Lokasi&quot; (ketik huruf pertamanya), ketik bujur dan lintang, atau klik peta pada lembar &quot;Lokasi&quot; (klik ganda juga menghitung). &quot;Manual&quot; memakai PGA, Ss, S1 dan TL yang diketik.
Kelas situs: pilih di daftar, atau hitung dari log tanah pada lembar &quot;Klasifikasi Situs&quot; dan tekan &quot;Gunakan kelas ini&quot;.
&quot;Hitung !&quot; (Enter di kotak isian) menampilkan grafik; &quot;Laporan Teks&quot; memuat laporannya.
Simpan: &quot;Simpan grafik dan teks&quot;, dan panah di ujungnya: PDF, spektrum untuk program analisis, proyek (Ctrl+S, Ctrl+O), data proyek, bahasa.

Papan ketik: Tab berpindah antarkotak; Alt dengan huruf bergaris bawah memilih kotak atau tombolnya; Ctrl+PgDn dan Ctrl+PgUp berpindah lembar; panah atas dan bawah di Tmax mengubahnya; F1 menampilkan bantuan ini.

Grid yang dibawa program adalah grid demonstrasi, bukan peta hazard nasional: hasilnya bukan untuk desain.</source>
        <translation>KEV2021: the design response spectrum of SNI 1726:2019 for a site in Indonesia.

The site: choose a place in &quot;Location&quot; (type its first letters), type the longitude and latitude, or click the map on the sheet &quot;Location&quot; (a double click also calculates). &quot;Manual&quot; takes PGA, Ss, S1 and TL as typed.
The site class: choose it in the list, or work it out from a soil log on the sheet &quot;Site Classification&quot; and press &quot;Use this class&quot;.
&quot;Calculate !&quot; (Enter in an input box) shows the chart; &quot;Text Result&quot; holds the report.
Saving: &quot;Save Graph and Text&quot;, and the arrow at its end: the PDF, the spectrum for an analysis program, the project (Ctrl+S, Ctrl+O), the project data, the language.

Keyboard: Tab moves from box to box; Alt with the underlined letter chooses its box or button; Ctrl+PgDn and Ctrl+PgUp turn the sheets; the up and down arrows in Tmax step it; F1 shows this help.

The grid that comes with the program is a demonstration grid, not the national hazard map: its results are not for design.</translation>
    </message>
    <message>
        <source>Bujur</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Lintang</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Kotak %1 kosong: ketikkan nilainya.</source>
        <translation>The box %1 is empty: type its value.</translation>
    </message>
</context>
</TS>
