-- Stored functions.
--
-- get_tgl, get_jam and get_tgl_akhir_kivu are called by the program.  The
-- fn_pv_* functions hand the import period to the views: a view may not read
-- a user variable itself (error 1351 on MySQL and MariaDB alike), but it may
-- call a function that does, so the importing connection sets
-- @pv_tgl_awal/@pv_tgl_akhir (or @pv_tgl) and then selects from the view.
-- The fn_* helpers compute as-of-date figures from the core tables.
--
-- Every function declares NO SQL or READS SQL DATA, as binary logging (the
-- MySQL 8 default) asks of a function; with binary logging on, the account
-- that creates them also needs SUPER, or the server log_bin_trust_function_
-- creators=1.  SQL SECURITY INVOKER keeps a dump loaded on another server
-- independent of the account that created it.

SET NAMES utf8mb4;

DROP FUNCTION IF EXISTS get_tgl;
DROP FUNCTION IF EXISTS get_jam;
DROP FUNCTION IF EXISTS get_tgl_akhir_kivu;
DROP FUNCTION IF EXISTS fn_pv_tgl_awal;
DROP FUNCTION IF EXISTS fn_pv_tgl_akhir;
DROP FUNCTION IF EXISTS fn_pv_tgl;
DROP FUNCTION IF EXISTS fn_baki_debet;
DROP FUNCTION IF EXISTS fn_plafond;
DROP FUNCTION IF EXISTS fn_kolek;
DROP FUNCTION IF EXISTS fn_jml_rek_aktif;
DROP FUNCTION IF EXISTS fn_saldo_pos;

DELIMITER $$

-- Server date as 'yyyy-mm-dd' text.
CREATE FUNCTION get_tgl() RETURNS VARCHAR(10)
    NOT DETERMINISTIC NO SQL SQL SECURITY INVOKER
BEGIN
    RETURN DATE_FORMAT(NOW(), '%Y-%m-%d');
END $$

-- Server time as 'hh:mm:ss' text (24-hour clock).
CREATE FUNCTION get_jam() RETURNS VARCHAR(8)
    NOT DETERMINISTIC NO SQL SQL SECURITY INVOKER
BEGIN
    RETURN DATE_FORMAT(NOW(), '%H:%i:%s');
END $$

-- Last day of the current weekly report period: seven days after the last
-- closed report date.  Without a closed date the week runs Saturday to
-- Friday, so the period ends on the coming Friday (today when it is one).
CREATE FUNCTION get_tgl_akhir_kivu() RETURNS DATE
    NOT DETERMINISTIC READS SQL DATA SQL SECURITY INVOKER
BEGIN
    DECLARE v_tgl DATE;
    SET v_tgl = (SELECT MAX(tanggal) FROM sistem WHERE jenis = 'TGL_KIVU');
    IF v_tgl IS NULL THEN
        RETURN CURRENT_DATE() + INTERVAL ((13 - DAYOFWEEK(CURRENT_DATE())) % 7) DAY;
    END IF;
    RETURN v_tgl + INTERVAL 7 DAY;
END $$

-- Import period of the current connection.  A user variable cannot change
-- while one statement runs, so these are declared DETERMINISTIC: the
-- optimizer then treats a call as a constant and can use date indexes.
CREATE FUNCTION fn_pv_tgl_awal() RETURNS DATE
    DETERMINISTIC NO SQL SQL SECURITY INVOKER
BEGIN
    RETURN @pv_tgl_awal;
END $$

CREATE FUNCTION fn_pv_tgl_akhir() RETURNS DATE
    DETERMINISTIC NO SQL SQL SECURITY INVOKER
BEGIN
    RETURN @pv_tgl_akhir;
END $$

-- Single day of the daily cash import.
CREATE FUNCTION fn_pv_tgl() RETURNS DATE
    DETERMINISTIC NO SQL SQL SECURITY INVOKER
BEGIN
    RETURN @pv_tgl;
END $$

-- Outstanding principal of a loan at the end of a day.
CREATE FUNCTION fn_baki_debet(p_rekening VARCHAR(25), p_tgl DATE) RETURNS DECIMAL(20,2)
    NOT DETERMINISTIC READS SQL DATA SQL SECURITY INVOKER
BEGIN
    RETURN (SELECT COALESCE(SUM(t.pokok_debet - t.pokok_kredit), 0)
              FROM kredit_transaksi t
             WHERE t.no_rekening = p_rekening
               AND t.tgl_trans <= p_tgl);
END $$

-- Credit limit of a loan at the end of a day (0 before disbursement).
CREATE FUNCTION fn_plafond(p_rekening VARCHAR(25), p_tgl DATE) RETURNS DECIMAL(20,2)
    NOT DETERMINISTIC READS SQL DATA SQL SECURITY INVOKER
BEGIN
    RETURN COALESCE((SELECT h.plafond_baru
                       FROM kredit_plafond_hist h
                      WHERE h.no_rekening = p_rekening
                        AND h.tgl_perubahan <= p_tgl
                      ORDER BY h.tgl_perubahan DESC, h.id DESC
                      LIMIT 1), 0);
END $$

-- Collectibility of a loan at the end of a day; current (1) until a change
-- is recorded.
CREATE FUNCTION fn_kolek(p_rekening VARCHAR(25), p_tgl DATE) RETURNS TINYINT
    NOT DETERMINISTIC READS SQL DATA SQL SECURITY INVOKER
BEGIN
    RETURN COALESCE((SELECT h.kolek_baru
                       FROM kredit_kolek_hist h
                      WHERE h.no_rekening = p_rekening
                        AND h.tgl_perubahan <= p_tgl
                      ORDER BY h.tgl_perubahan DESC, h.id DESC
                      LIMIT 1), 1);
END $$

-- Number of a customer's loans that are open at the end of a day.
CREATE FUNCTION fn_jml_rek_aktif(p_nasabah VARCHAR(20), p_tgl DATE) RETURNS BIGINT
    NOT DETERMINISTIC READS SQL DATA SQL SECURITY INVOKER
BEGIN
    RETURN (SELECT COUNT(*)
              FROM kredit k
             WHERE k.nasabah_id = p_nasabah
               AND k.tgl_realisasi <= p_tgl
               AND (k.tgl_lunas IS NULL OR k.tgl_lunas > p_tgl));
END $$

-- Consolidated ledger balance of one report item (perkiraan.pos_kivu) at the
-- end of a day: per office and account, the last end-of-day balance on or
-- before that day.
CREATE FUNCTION fn_saldo_pos(p_pos VARCHAR(20), p_tgl DATE) RETURNS DECIMAL(20,2)
    NOT DETERMINISTIC READS SQL DATA SQL SECURITY INVOKER
BEGIN
    RETURN (SELECT COALESCE(SUM(s.saldo_akhir), 0)
              FROM perkiraan p
              JOIN saldo_perkiraan_harian s ON s.kode_perk = p.kode_perk
             WHERE p.pos_kivu = p_pos
               AND s.tanggal = (SELECT MAX(s2.tanggal)
                                  FROM saldo_perkiraan_harian s2
                                 WHERE s2.kode_perk = s.kode_perk
                                   AND s2.kode_kantor = s.kode_kantor
                                   AND s2.tanggal <= p_tgl));
END $$

DELIMITER ;
